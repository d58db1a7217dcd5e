/*
 * Turns a command into a call on the sheet, with a dialog in front where input is needed. A table
 * of command ranges picks the handler. Handlers return true when the work is done, when the user
 * cancels and when there is nothing to do, so false is left for a failure, which cmSheetCommand
 * then shows from the pending error. Chains of `||` express this: each early true ends the chain
 * before the edit is reached.
 */
#include "xsheet/commands/sheet_command.h"

#include "core/edit/clipboard.h"
#include "core/entry/selection_values.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"
#include "xsheet/commands/header_commands.h"
#include "xsheet/commands/inbetween_command.h"
#include "xsheet/commands/view_commands.h"
#include "xsheet/dialogs/inbetween_setup_dlg.h"
#include "xsheet/dialogs/parameter_setting_dlg.h"
#include "xsheet/dialogs/structure_dialogs.h"
#include "xsheet/dialogs/value_dialogs.h"

namespace movra {
namespace {

using enum Command;

const ScoreData& ScoreOf(const ScoreWindow& window)
{
    return cmGetScoreWndInfo(window).Score;
}

// Asks for a new name, offering the old one; a cancel is no failure.
bool AskRename(ScoreWindow& window, NameFor what, int index, std::string name,
               bool (*rename)(ScoreWindow&, int, std::string_view))
{
    // The dialog works on `name`, a copy, so the score keeps its old name until `rename` runs.
    return !NameInputDlg(ScoreOf(window), what, name).Ask() || rename(window, index, name);
}

// The dialogs offer what was given in them last, and nothing is inserted past the most there may
// be.
bool cmFrameCommand(ScoreWindow& window, Command command)
{
    static FrameInsertInfo frameInsert;
    static FrameDeleteInfo frameDelete;
    // The limit is tested first, so that a full sheet opens no dialog whose answer could not be
    // used.
    if (command == InsertFrames)
        return ScoreOf(window).Header.FrameCount >= kMaxFrames ||
               !FrameInsertDlg(frameInsert).Ask() || cmInsertFrame(window, frameInsert);
    return !FrameDeleteDlg(frameDelete).Ask() || cmDeleteFrame(window, frameDelete);
}

bool cmLayerCommand(ScoreWindow& window, Command command)
{
    static std::string layerName;
    const ScoreData& score = ScoreOf(window);
    // Column 0 is the camera, so a layer's index is one less than its column: column 3 is
    // Layers[2].
    const int column = score.Header.CurrentColumn;
    switch (command) {
    case InsertLayer:
        return score.Header.LayerCount >= kMaxLayers ||
               !NameInputDlg(score, NameFor::LayerInsert, layerName).Ask() ||
               cmInsertLayer(window, layerName);
    case DeleteLayer:
        return cmDeleteLayer(window);
    default:
        // Renaming offers the present name and leaves the static one, kept for inserting, alone.
        // The column goes on unconverted, since cmRenameLayer does the same subtraction itself.
        return AskRename(window, NameFor::LayerRename, column,
                         column == 0 ? score.Camera.Name : score.Layers[column - 1].Name,
                         cmRenameLayer);
    }
}

bool cmTapCommand(ScoreWindow& window, Command command)
{
    static TapInsertInfo tapInsert;
    const ScoreData& score = ScoreOf(window);
    // Unlike the current column, this is a direct index into Taps, with no place set aside for the
    // camera.
    const int tap = score.Header.CurrentTap;
    switch (command) {
    case InsertTap:
        return score.Header.TapCount >= kMaxTaps || !TapInsertDlg(score, tapInsert).Ask() ||
               cmInsertTap(window, tapInsert);
    // No dialog comes first here; cmDeleteTap itself asks about the camera and layers that hang on
    // the pegbar.
    case DeleteTap:
        return cmDeleteTap(window);
    default:
        return AskRename(window, NameFor::TapRename, tap, score.Taps[tap].Name, cmRenameTap);
    }
}

bool cmCelBankCommand(ScoreWindow& window, Command command)
{
    static CelBankInsertInfo celBankInsert;
    const ScoreData& score = ScoreOf(window);
    const int celBank = score.Header.CurrentCelBank;
    switch (command) {
    case InsertCelBank:
        return score.Header.CelBankCount >= kMaxCelBanks ||
               !CelBankInsertDlg(score, celBankInsert).Ask() ||
               cmInsertCelBankCommand(window, celBankInsert);
    // The questions about tracks and masks that use the CelBank are asked inside cmDeleteCelBank.
    case DeleteCelBank:
        return cmDeleteCelBank(window);
    default:
        return AskRename(window, NameFor::CelBankRename, celBank, score.CelBanks[celBank].Name,
                         cmRenameCelBank);
    }
}

// The number of cels to fill in is the selected track's CelBank's.
bool cmCelNumberAutoInput(ScoreWindow& window)
{
    static CelNumberInfo celNumbers;
    // On a column that takes no cel numbers the command quietly does nothing, and that counts as
    // success.
    if (!TakesCelNumbers(ScoreOf(window), cmGetScoreWndInfo(window).View.Selection.AnchorColumn()))
        return true;
    // Set anew on each call, since the selected track may differ from last time; the record's
    // other fields keep what the dialog left in them.
    celNumbers.To = CountSelectedCels(window);
    return !CelNumberInputDlg(celNumbers).Ask() || cmFillCelNumbers(window, celNumbers);
}

// Serves two ranges of the table, the one from ParameterSettings and the one from FollowSetup. The
// default case stands for CenterMatch, so a command added to either range needs a case of its own
// or it will run cmCenterMatch.
bool ValueCommand(ScoreWindow& window, Command command)
{
    static FollowInfo follow;
    static RandomInputInfo random;
    static CalculationInfo calculation;
    const ScoreData& score = ScoreOf(window);
    switch (command) {
    case ParameterSettings: {
        // Read afresh from the selection, not static like the records above, because its numbers
        // are those of the anchor's cell.
        ParamSettingInfo info = cmGetParamSettingInfo(window);
        return !ParamSettingDlg(info).Ask() || cmParameterSetting(window, info);
    }
    case CelNumberAutoInput:
        return cmCelNumberAutoInput(window);
    case CelAutoArrange:
        return cmCelAutoArrange(window);
    case FollowSetup:
        return !FollowDlg(follow, score.Header).Ask() || cmFollowSetup(window, follow);
    case RandomInput:
        return !RandomInputDlg(random).Ask() || cmRandomInput(window, random);
    case Calculation:
        return !CalculationDlg(calculation).Ask() || cmCalculation(window, calculation);
    case Reverse:
        return cmReverse(window);
    default:
        return cmCenterMatch(window);
    }
}

// The dialog's Apply in-betweens every parameter of the selection at once.
bool cmInbetweenSetup(ScoreWindow& window)
{
    // Closing the dialog in any way but Apply returns true and in-betweens nothing.
    return InbetweenSetupDlg(Preferences().Inbetween).Ask() != InbetweenSetupDlg::Ending::Apply ||
           cmInbetween(window, true);
}

bool cmInbetweenCommand(ScoreWindow& window, Command command)
{
    if (command == InbetweenSetup)
        return cmInbetweenSetup(window);
    // Inbetween passes true and so moves pairs together; the other command left in this range
    // passes false.
    return cmInbetween(window, command == Inbetween);
}

// The commands that just move about cannot fail here and reach the `return true` at the end.
// Collapsing and expanding return their own result, so a failure of theirs is shown.
bool NavigationCommand(ScoreWindow& window, Command command)
{
    switch (command) {
    case FirstFrame:
        cmGoFirstFrame(window);
        break;
    case LastFrame:
        cmGoLastFrame(window);
        break;
    case JumpToFrame:
        // The dialog starts from the current frame and puts its answer in `frame`; after a cancel
        // the sheet stays where it is.
        if (int frame = ScoreOf(window).Header.CurrentFrame; JumpFrameDlg(window, frame).Ask())
            cmJumpToFrame(window, frame);
        break;
    case CurrentFrame:
        cmGoCurrentFrame(window);
        break;
    case CollapseSheet:
        return cmCollapseScore(window);
    default:
        return cmExpandScore(window);
    }
    return true;
}

// The switch of the parameter that the column shows is checked at first.
bool cmSelectivePaste(ScoreWindow& window)
{
    // Tested before the dialog, so that the user is not asked to choose values when nothing can be
    // pasted.
    if (!cmCanPasteColumn(window)) {
        mvMessageBeep();
        return true;
    }
    const ScoreSelection& selection = cmGetScoreWndInfo(window).View.Selection;
    // The mask of parameters is for main columns. An effect is pasted selectively without one, a
    // Lower or Upper track in the plain way, and neither opens the dialog.
    if (selection.Kind != TrackKind::Main)
        return cmPasteColumn(window, selection.Kind == TrackKind::Effect ? PasteMode::Selective
                                                                         : PasteMode::Paste);
    SelectivePasteMask mask;
    const Parameter shown = cmGetCurrentParameter(window);
    // The shown parameter may be of another kind than a ParameterID; the mask then goes to the
    // dialog as it was constructed.
    if (const auto* id = std::get_if<ParameterID>(&shown))
        mask.Set(*id);
    return !SelectivePasteDlg(mask).Ask() || cmPasteColumn(window, PasteMode::Selective, mask);
}

// UnsetKey, the remaining command of the range, falls through to KeyFlag::None.
bool KeyframeCommand(ScoreWindow& window, Command command)
{
    return cmSetKeyframe(window, command == SetContinuousKey      ? KeyFlag::Continuous
                                 : command == SetNoncontinuousKey ? KeyFlag::Noncontinuous
                                                                  : KeyFlag::None);
}

// Only the window that the user works in takes the parameter keys.
bool ParameterHotkey(ScoreWindow& window, Command command)
{
    // The sheet is known here as a ScoreWindow and the active child as a widget, so the cast finds
    // the widget of the same object to compare.
    if (dynamic_cast<const QWidget*>(&window) == GetActiveMDIChild())
        cmParameterHotkey(window, command);
    // A key meant for another window is no failure, so no error is shown.
    return true;
}

// Exists to give the table a handler of the type it holds; the command carries nothing that the
// paste needs.
bool SelectivePasteCommand(ScoreWindow& window, Command /*command*/)
{
    return cmSelectivePaste(window);
}

// Ranges include both ends and follow the order of the Command enumerators. Several handlers treat
// their last command as the default case, so moving an enumerator can silently change what runs.
constexpr struct {
    Command First;
    Command Last;
    bool (*Handler)(ScoreWindow&, Command);
} kRoutes[] = {
    {SelectivePaste, SelectivePaste, SelectivePasteCommand},
    {ParameterSettings, CelAutoArrange, ValueCommand},
    {InsertFrames, DeleteFrames, cmFrameCommand},
    {InsertLayer, RenameLayer, cmLayerCommand},
    {InsertTap, RenameTap, cmTapCommand},
    {InsertCelBank, RenameCelBank, cmCelBankCommand},
    {SetContinuousKey, UnsetKey, KeyframeCommand},
    {Inbetween, InbetweenSetup, cmInbetweenCommand},
    {FollowSetup, CenterMatch, ValueCommand},
    {FirstFrame, ExpandSheet, NavigationCommand},
    {TransparencyHotkey, RotationHotkey, ParameterHotkey},
};

} // namespace

bool cmSheetCommand(ScoreWindow& window, Command command)
{
    for (const auto& route : kRoutes) {
        if (command < route.First || command > route.Last)
            continue;
        if (!route.Handler(window, command))
            ShowPendingError();
        // True says that the command belongs here, not that it succeeded; the failure has been
        // shown by then.
        return true;
    }
    return false;
}

} // namespace movra
