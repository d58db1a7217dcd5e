// How every edit of the Sheet commands ends, once it has changed the sheet.
#pragma once

#include "core/edit/change.h"
#include "core/edit/score_window.h"

namespace movra {

enum class EditScope {
    Values,    ///< Only values changed: the cells, the Stage and the Z-view show them again.
    Structure, ///< Columns, frames, pegbars or CelBanks came or went: every view starts afresh.
};

/// Shows the change and takes the undo snapshot, which also marks the sheet modified. The snapshot
/// is taken even when the refresh fails or runs out of memory, since the change is made; a failure
/// leaves the pending error, and the first one counts.
bool FinishEdit(ScoreWindow& window, EditScope scope);

/// Has an edit change a copy of the window's sheet, which takes the sheet's place when it answers
/// true, and then finishes it. The edit answers false only for a failure, whose error it leaves;
/// the sheet is then as it was.
template <class Change>
bool EditScore(ScoreWindow& window, EditScope scope, const char* diagnostic, Change change)
{
    return ChangeScore(cmGetScoreWndInfo(window).Score, diagnostic, change) &&
           FinishEdit(window, scope);
}

} // namespace movra
