/*
 * Stores what is typed into the boxes of the X-sheet, the Stage and the Z-view. Each cmInput
 * function checks that the sheet may be edited, has TakeValue turn the text into a value, passes
 * that to its cmApply function and ends in FinishInput, which takes the undo snapshot or shows the
 * pending error. The cmApply functions also accept key flags; they take no snapshot, so a direct
 * caller must do so. Text for a frame box only changes the current frame.
 */
#include "core/entry/typed_values.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/inbetween/engine.h"
#include "core/score/accessors.h"
#include "core/services.h"
#include "core/values/row_values.h"
#include "core/values/value_text.h"
#include "utility/feedback.h"

namespace movra {
namespace {

// The parameters that one entry goes to: one, or the two halves of a pair.
class Linked {
public:
    Linked(const Parameter& parameter, ValueOrKey entry, bool unlink) : members_{parameter}
    {
        const auto* id = std::get_if<ParameterID>(&parameter);
        // A scale value and any key flag go to both halves, but a value for another kind of pair
        // goes to one alone. A number typed for one half of such a pair leaves the other as it is,
        // while a flag marks both.
        const auto pair = id && !unlink ? FindPair(*id) : std::nullopt;
        if (pair && (pair->IsScale || std::holds_alternative<KeyFlag>(entry))) {
            members_ = {pair->X, pair->Y};
            count_ = 2;
        }
    }

    // The span points into this object, which must outlive the call that reads it; a temporary in
    // the argument list does.
    std::span<const Parameter> Members() const { return {members_.data(), count_}; }

private:
    std::array<Parameter, 2> members_;
    size_t count_ = 1;
};

bool Refuse()
{
    mvMessageBeep();
    return false;
}

bool IsShiftHeld()
{
    return mvGetKeyState(MV_KEY_SHIFT) != 0;
}

// The value to store for a text; nothing, and a beep, when it is no number or is out of range.
std::optional<double> TakeValue(const ScoreWindow& window, ValueEdit& edit, std::string_view text,
                                const Parameter& parameter)
{
    const ScoreSettings& sheet = cmGetScoreWndInfo(window).Score.Header;
    const ParameterClass kind = cmGetParameterClass(parameter);
    std::optional<double> value = cmTextToDouble(text);
    // Lengths are stored in pixels, so the conversion comes before the range check.
    if (value && kind == ParameterClass::Length)
        value = cmConvertUnit(*value, sheet.Resolution, sheet.Unit, Conversion::UnitToPixels);

    if (value && !cmCheckParameterRange(*value, parameter)) {
        // The limit as the box shows it may have been rounded to just outside, and must pass.
        const std::string limit = ValueToText(*value, kind, sheet);
        // The range check has moved the value to the limit. If 150 is typed where the limit is
        // 100, the box changes to 100 with a beep and nothing is stored; entering that text again
        // stores the limit.
        if (text != limit) {
            edit.SetText(limit);
            value.reset();
        }
    }
    if (!value)
        mvMessageBeep();
    return value;
}

bool FinishInput(ScoreWindow& window, bool wasApplied)
{
    const bool succeeded = wasApplied && cmChangeUndoBuffer(window);
    if (!succeeded)
        cmShowErrorMessage(Host().GetFrameWindow());
    return succeeded;
}

bool InputFrame(ScoreWindow& window, ValueEdit& edit, std::string_view text)
{
    if (int frame = 0; cmParseFrameText(window, text, frame)) {
        window.GoToFrame(frame);
    } else {
        edit.SetText(cmFrameToText(frame, cmGetScoreWndInfo(window).Score.Header));
        mvMessageBeep();
    }
    return false;
}

bool WriteCurrentTap(ScoreData& score, const Linked& linked, ValueOrKey entry)
{
    const int tap = score.Header.CurrentTap;
    const int frame = score.Header.CurrentFrame;
    return ChangeScore(score, "cmSetTapRangeValue", [&](ScoreData& draft) {
        for (const Parameter& member : linked.Members())
            cmSetTapRangeValue(draft, tap, tap, frame, frame, std::get<ParameterID>(member), entry);
        return true;
    });
}

} // namespace

bool cmInputScoreValue(ScoreWindow& window, ValueEdit& edit, std::string_view text)
{
    if (!cmGetScoreWndInfo(window).IsEditable || !cmIsParameterEditable(window))
        return Refuse();
    Parameter parameter = cmGetCurrentParameter(window);
    // The shown id may be in another numbering, while cmSetSelectionValue expects normalised ones.
    if (auto* id = std::get_if<ParameterID>(&parameter))
        *id = cmNormalizeParameterID(*id);
    const auto value = TakeValue(window, edit, text, parameter);
    if (!value)
        return false;

    const bool succeeded =
        FinishInput(window, cmApplyScoreValue(window, *value, parameter, IsShiftHeld()));
    edit.SelectText();
    return succeeded;
}

bool cmInputStageValue(StagePanel& stage, ValueEdit& edit, std::string_view text)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window || text.empty())
        return Refuse();
    // Tested before IsEditable: going to a frame changes no value, and stays possible on a sheet
    // that has lost its undo copies.
    if (stage.IsFrameEditFocused())
        return InputFrame(*window, edit, text);
    if (!cmGetScoreWndInfo(*window).IsEditable || !cmIsParameterEditable(*window, stage))
        return Refuse();
    const ParameterID id = cmNormalizeParameterID(stage.GetFocusedParameter());
    if (id == ParameterID::None)
        return true;
    const auto value = TakeValue(*window, edit, text, id);
    if (!value)
        return false;

    const bool wasApplied = cmApplyStageValue(*window, stage, *value, id, IsShiftHeld());
    // The focus moves on after a failed write too, and before any error is shown.
    stage.FocusNextValue();
    return FinishInput(*window, wasApplied);
}

bool cmInputZViewValue(const ZViewPanel& zView, ValueEdit& edit, std::string_view text)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window || text.empty())
        return Refuse();
    if (zView.IsFrameEditFocused())
        return InputFrame(*window, edit, text);
    if (!cmGetScoreWndInfo(*window).IsEditable)
        return Refuse();
    // No test for a cel is needed, since the value belongs to the current pegbar and not to a
    // cell.
    const auto value = TakeValue(*window, edit, text, ParameterID::TapPositionZ);
    return value && FinishInput(*window, cmApplyZViewValue(*window, zView, *value));
}

bool cmApplyScoreValue(ScoreWindow& window, ValueOrKey entry, const Parameter& parameter,
                       bool unlink)
{
    const bool isValue = std::holds_alternative<double>(entry);
    const ScoreSelection selection = cmGetScoreWndInfo(window).View.Selection;
    // Unlinking parts a pair for values only; flags go to both halves and leave the selection
    // where it is.
    if (!cmSetSelectionValue(window, selection,
                             Linked(parameter, entry, unlink && isValue).Members(), entry,
                             isValue ? Advance::Yes : Advance::No))
        return false;
    window.RefreshValues();
    return true;
}

bool cmApplyStageValue(ScoreWindow& window, const StagePanel& stage, ValueOrKey entry,
                       ParameterID id, bool unlink)
{
    ScoreData& score = cmGetScoreWndInfo(window).Score;
    const int frame = score.Header.CurrentFrame;
    const ScoreColumn column = CurrentColumn(score);
    const bool isPegbar = stage.IsPegbarTab();
    // Away from the pegbar tab unlink is ignored, and a scale value goes to both halves.
    const Linked linked(id, entry, unlink && isPegbar);
    if (isPegbar ? !WriteCurrentTap(score, linked, entry)
                 : !cmSetSelectionValue(window, ScoreSelection::Of(column, frame, frame),
                                        linked.Members(), entry, Advance::No))
        return false;

    const InbetweenInfo info = Host().GetEditPreferences().Inbetween;
    const int object = isPegbar ? score.Header.CurrentTap : ObjectOf(score, column, id);
    // The value is already stored, so a failure to inbetween is only shown; the result stays true
    // and the caller still takes its snapshot.
    if (info.IsInbetween && std::holds_alternative<double>(entry) &&
        !cmInbetweenSelection(score, info, object, frame, id, KeyFlag::Continuous))
        cmShowErrorMessage(Host().GetFrameWindow());
    window.RefreshValues();
    return true;
}

bool cmApplyZViewValue(ScoreWindow& window, const ZViewPanel& zView, ValueOrKey entry)
{
    if (!zView.IsZEditFocused())
        return true;
    if (!WriteCurrentTap(cmGetScoreWndInfo(window).Score, {ParameterID::TapPositionZ, entry, true},
                         entry))
        return false;
    window.RefreshValues();
    return true;
}

bool cmIsParameterEditable(const ScoreWindow& window, const StagePanel& stage)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreColumn column = CurrentColumn(score);
    // Pegbar and camera values need no cel, but a layer's need one at the current frame.
    return stage.IsPegbarTab() || column.IsCamera() ||
           cmGetLayerCell(score, column.Layer, score.Header.CurrentFrame).Cel != 0;
}

bool cmParseFrameText(const ScoreWindow& window, std::string_view text, int& frame)
{
    const ScoreSettings& sheet = cmGetScoreWndInfo(window).Score.Header;
    const auto named = cmTextToFrame(text, sheet);
    // With 24 frames, 5 gives 5 and true, while 30 gives 23 and false. A text that names no frame
    // gives 0 and false, because an empty optional equals no number. FrameCount must be at least
    // 1, as std::clamp needs its limits in order.
    frame = std::clamp(named.value_or(0), 0, sheet.FrameCount - 1);
    return frame == named;
}

} // namespace movra
