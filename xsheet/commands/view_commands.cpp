/*
 * Moves the window to a frame, folds the optional columns away or back, and writes key flags. The
 * frame commands all go through cmJumpToFrame and its limits, and both folding commands go through
 * FoldScore, which redraws only when the sheet changed.
 */
#include "xsheet/commands/view_commands.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/entry/typed_values.h"
#include "utility/feedback.h"
#include "xsheet/commands/edit_closing.h"

#include <algorithm>

namespace movra {
namespace {

// Shows or hides every optional column, and answers whether anything changed.
bool Fold(ScoreData& score, bool isShown)
{
    // Kept for the comparison at the end, which also notices a current effect that was reset in a
    // list already shown.
    const ScoreData before = score;
    score.Sound.IsColumnShown = isShown;
    const auto fold = [isShown](EffectList& effects) {
        // An empty list stays hidden even when expanding, and a hidden one has no current effect.
        effects.IsShown = isShown && !effects.Records.empty();
        effects.Current = effects.IsShown ? 0 : kNone;
    };
    fold(score.Camera.Effects);
    for (LayerRecord& layer : score.Layers) {
        layer.Lower.IsShown = layer.Upper.IsShown = isShown;
        fold(layer.Effects);
    }
    return score != before;
}

bool FoldScore(ScoreWindow& window, bool isShown)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    bool changed = false;
    // The comma keeps two answers apart: changed takes Fold's result, while the change itself
    // always reports success.
    if (!ChangeScore(sheet.Score, "cmCollapseScore failure :", [&](ScoreData& draft) {
            return (changed = Fold(draft, isShown)), true;
        }))
        return false;
    if (!changed)
        return true;
    const ScoreSelection& selection = sheet.View.Selection;
    // The selected column may have just been hidden, so the selection moves to Main before the
    // redraw.
    if (!isShown && selection.Kind != TrackKind::Main) {
        ScoreSelection moved = selection;
        moved.Kind = TrackKind::Main;
        moved.Effect = kNone;
        window.SetSelection(moved);
    }
    return window.RefreshAll();
}

} // namespace

void cmGoFirstFrame(ScoreWindow& window)
{
    cmJumpToFrame(window, 0);
}

void cmGoLastFrame(ScoreWindow& window)
{
    cmJumpToFrame(window, cmGetScoreWndInfo(window).Score.Header.FrameCount - 1);
}

void cmJumpToFrame(ScoreWindow& window, int frame)
{
    mvTimeCursor();
    // Frames count from 0: in a sheet of 100, a jump to 250 ends at 99. There must be at least one
    // frame, as clamp needs ordered limits.
    window.GoToFrame(std::clamp(frame, 0, cmGetScoreWndInfo(window).Score.Header.FrameCount - 1));
}

void cmGoCurrentFrame(ScoreWindow& window)
{
    cmJumpToFrame(window, cmGetScoreWndInfo(window).Score.Header.CurrentFrame);
}

bool cmCollapseScore(ScoreWindow& window)
{
    return FoldScore(window, false);
}

bool cmExpandScore(ScoreWindow& window)
{
    return FoldScore(window, true);
}

bool cmSetKeyframe(ScoreWindow& window, KeyFlag key)
{
    if (!cmIsParameterEditable(window)) {
        mvMessageBeep();
        return true;
    }
    Parameter parameter = cmGetCurrentParameter(window);
    if (auto* id = std::get_if<ParameterID>(&parameter))
        *id = cmNormalizeParameterID(*id);
    // The undo step is reached only if the flag was applied.
    return cmApplyScoreValue(window, key, parameter, mvGetKeyState(MV_KEY_SHIFT) != 0) &&
           cmChangeUndoBuffer(window);
}

} // namespace movra
