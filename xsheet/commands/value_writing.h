// What the commands that write values into the selected cells share.
#pragma once

#include "core/edit/score_window.h"
#include "core/inbetween/engine.h"
#include "core/score/parameter_id.h"
#include "utility/feedback.h"
#include "xsheet/commands/edit_closing.h"

namespace movra {

const ScoreSelection& SelectionOf(const ScoreWindow& window);

/// What a column numbers its cels with.
Parameter CelParameterOf(const ScoreData& score, const ScoreColumn& column);

/// The CelBank that a column's cels come from; kNone for the camera.
int CelBankOf(const ScoreData& score, const ScoreColumn& column);

/// Writes a value brought into its parameter's range; one that is no number is not written.
void WriteValue(ScoreData& score, const ScoreColumn& column, int frame, const Parameter& parameter,
                double value);

/// The parameter that the window shows, its ids normalised.
Parameter ShownParameterOf(const ScoreWindow& window);

/// Makes the change on a copy of the sheet, as one edit of its values.
template <class Change>
bool EditValues(ScoreWindow& window, const char* diagnostic, Change change)
{
    mvTimeCursor();
    return EditScore(window, EditScope::Values, diagnostic, [&](ScoreData& draft) {
        change(draft);
        return true;
    });
}

/// Makes the change on a copy of the sheet in each column of the selection, over the selected
/// frames, as one edit of its values.
template <class ChangeColumn>
bool EditSelectedColumns(ScoreWindow& window, const char* diagnostic, ChangeColumn change)
{
    const ScoreSelection& selection = SelectionOf(window);
    const FrameRange frames = {selection.FirstFrame(), selection.LastFrame()};
    return EditValues(window, diagnostic, [&](ScoreData& draft) {
        for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer)
            change(draft, selection.Column(layer), frames);
    });
}

} // namespace movra
