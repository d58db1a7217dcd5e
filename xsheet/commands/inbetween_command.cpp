/*
 * Walks the selected layers one column at a time and in-betweens each over the selected frames,
 * handing the window's own score to the camera, layer or effect routine. The loop ends at the
 * first column that fails. The edit is closed once, after the loop, and the result is true when
 * both the columns and the closing succeed.
 */
#include "xsheet/commands/inbetween_command.h"

#include "core/inbetween/engine.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "core/values/parameters.h"
#include "utility/feedback.h"
#include "xsheet/commands/edit_closing.h"

namespace movra {
namespace {

bool InbetweenMain(ScoreData& score, const InbetweenInfo& info, const ScoreColumn& column,
                   FrameRange frames, InbetweenOptions options)
{
    if (column.IsCamera())
        return cmInbetweenCameraParameter(
            score, info, frames, cmNormalizeParameterID(score.Camera.ShownParameter), options);
    return cmInbetweenLayerParameter(
        score, info, column.Layer, frames,
        cmNormalizeParameterID(score.Layers[column.Layer].ShownParameter), options);
}

} // namespace

bool cmInbetween(ScoreWindow& window, bool allParameters)
{
    const ScoreSelection selection = cmGetScoreWndInfo(window).View.Selection;
    if (selection.AnchorColumn().IsSubTrack()) {
        mvMessageBeep();
        return true;
    }
    mvTimeCursor();
    ScoreData& score = cmGetScoreWndInfo(window).Score;
    const InbetweenInfo info = Host().GetEditPreferences().Inbetween;
    const InbetweenOptions options = {.AsPair = allParameters, .BySpeed = true};
    const FrameRange frames = {selection.FirstFrame(), selection.LastFrame()};
    bool succeeded = true;
    for (int layer = selection.FirstLayer(); layer <= selection.LastLayer() && succeeded; ++layer) {
        const ScoreColumn column = selection.Column(layer);
        if (!column.IsEffect()) {
            succeeded = InbetweenMain(score, info, column, frames, options);
            continue;
        }
        const EffectVariable shown = ShownVariableOf(score, column);
        // An effect that takes a mask and shows its mask variable is not in-betweened itself: the
        // camera or layer that owns it is, by the parameter which that owner shows.
        if (shown.Number == kMaskVariable && EffectUsesMask(shown.PlugInId))
            succeeded = InbetweenMain(score, info, {column.Owner, column.Layer}, frames, options);
        else
            succeeded = cmInbetweenEffect(score, info, column, shown.Number, frames);
    }
    // Called on a line of its own because `succeeded && FinishEdit(...)` would skip the closing
    // after a failed column.
    const bool finished = FinishEdit(window, EditScope::Values);
    return succeeded && finished;
}

} // namespace movra
