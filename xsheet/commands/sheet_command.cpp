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

bool cmFrameCommand(ScoreWindow& window, Command command)
{
    static FrameInsertInfo frameInsert;
    static FrameDeleteInfo frameDelete;
    if (command == InsertFrames)
        return ScoreOf(window).Header.FrameCount >= kMaxFrames ||
               !FrameInsertDlg(frameInsert).Ask() || cmInsertFrame(window, frameInsert);
    return !FrameDeleteDlg(frameDelete).Ask() || cmDeleteFrame(window, frameDelete);
}

bool cmLayerCommand(ScoreWindow& window, Command command)
{
    // The name given last is offered again.
    static std::string layerName;
    const ScoreData& score = ScoreOf(window);
    switch (command) {
    case InsertLayer:
        return score.Header.LayerCount >= kMaxLayers ||
               !NameInputDlg(score, NameFor::LayerInsert, layerName).Ask() ||
               cmInsertLayer(window, layerName);
    case DeleteLayer:
        return cmDeleteLayer(window);
    default: {
        const int column = score.Header.CurrentColumn;
        std::string name = column == 0 ? score.Camera.Name : score.Layers[column - 1].Name;
        return !NameInputDlg(score, NameFor::LayerRename, name).Ask() ||
               cmRenameLayer(window, column, name);
    }
    }
}

bool cmTapCommand(ScoreWindow& window, Command command)
{
    static TapInsertInfo tapInsert;
    const ScoreData& score = ScoreOf(window);
    switch (command) {
    case InsertTap:
        return score.Header.TapCount >= kMaxTaps || !TapInsertDlg(score, tapInsert).Ask() ||
               cmInsertTap(window, tapInsert);
    case DeleteTap:
        return cmDeleteTap(window);
    default: {
        const int tap = score.Header.CurrentTap;
        std::string name = score.Taps[tap].Name;
        return !NameInputDlg(score, NameFor::TapRename, name).Ask() ||
               cmRenameTap(window, tap, name);
    }
    }
}

bool cmCelBankCommand(ScoreWindow& window, Command command)
{
    static CelBankInsertInfo celBankInsert;
    const ScoreData& score = ScoreOf(window);
    switch (command) {
    case InsertCelBank:
        return score.Header.CelBankCount >= kMaxCelBanks ||
               !CelBankInsertDlg(score, celBankInsert).Ask() ||
               cmInsertCelBankCommand(window, celBankInsert);
    case DeleteCelBank:
        return cmDeleteCelBank(window);
    default: {
        const int celBank = score.Header.CurrentCelBank;
        std::string name = score.CelBanks[celBank].Name;
        return !NameInputDlg(score, NameFor::CelBankRename, name).Ask() ||
               cmRenameCelBank(window, celBank, name);
    }
    }
}

// The number of cels to fill in is the selected track's CelBank's.
bool cmCelNumberAutoInput(ScoreWindow& window)
{
    static CelNumberInfo celNumbers;
    if (!TakesCelNumbers(ScoreOf(window), cmGetScoreWndInfo(window).View.Selection.AnchorColumn()))
        return true;
    celNumbers.To = CountSelectedCels(window);
    return !CelNumberInputDlg(celNumbers).Ask() || cmFillCelNumbers(window, celNumbers);
}

bool ValueCommand(ScoreWindow& window, Command command)
{
    static FollowInfo follow;
    static RandomInputInfo random;
    static CalculationInfo calculation;
    const ScoreData& score = ScoreOf(window);
    switch (command) {
    case ParameterSettings: {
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
    return InbetweenSetupDlg(Preferences().Inbetween).Ask() != InbetweenSetupDlg::Ending::Apply ||
           cmInbetween(window, true);
}

bool cmInbetweenCommand(ScoreWindow& window, Command command)
{
    if (command == InbetweenSetup)
        return cmInbetweenSetup(window);
    return cmInbetween(window, command == Inbetween);
}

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
    if (!cmCanPasteColumn(window)) {
        mvMessageBeep();
        return true;
    }
    const ScoreSelection& selection = cmGetScoreWndInfo(window).View.Selection;
    if (selection.Kind != TrackKind::Main)
        return cmPasteColumn(window, selection.Kind == TrackKind::Effect ? PasteMode::Selective
                                                                         : PasteMode::Paste);
    SelectivePasteMask mask;
    const Parameter shown = cmGetCurrentParameter(window);
    if (const auto* id = std::get_if<ParameterID>(&shown))
        mask.Set(*id);
    return !SelectivePasteDlg(mask).Ask() || cmPasteColumn(window, PasteMode::Selective, mask);
}

bool IsActive(const ScoreWindow& window)
{
    return dynamic_cast<const QWidget*>(&window) == GetActiveMDIChild();
}

KeyFlag KeyOf(Command command)
{
    return command == SetContinuousKey      ? KeyFlag::Continuous
           : command == SetNoncontinuousKey ? KeyFlag::Noncontinuous
                                            : KeyFlag::None;
}

// Carries a command out; nothing when it is none of these.
std::optional<bool> Run(ScoreWindow& window, Command command)
{
    if (command == SelectivePaste)
        return cmSelectivePaste(window);
    if (command >= ParameterSettings && command <= CelAutoArrange)
        return ValueCommand(window, command);
    if (command >= InsertFrames && command <= DeleteFrames)
        return cmFrameCommand(window, command);
    if (command >= InsertLayer && command <= RenameLayer)
        return cmLayerCommand(window, command);
    if (command >= InsertTap && command <= RenameTap)
        return cmTapCommand(window, command);
    if (command >= InsertCelBank && command <= RenameCelBank)
        return cmCelBankCommand(window, command);
    if (command >= SetContinuousKey && command <= UnsetKey)
        return cmSetKeyframe(window, KeyOf(command));
    if (command >= Inbetween && command <= InbetweenSetup)
        return cmInbetweenCommand(window, command);
    if (command >= FollowSetup && command <= CenterMatch)
        return ValueCommand(window, command);
    if (command >= FirstFrame && command <= ExpandSheet)
        return NavigationCommand(window, command);
    if (command >= TransparencyHotkey && command <= RotationHotkey) {
        if (IsActive(window))
            cmParameterHotkey(window, command);
        return true;
    }
    return std::nullopt;
}

} // namespace

bool cmSheetCommand(ScoreWindow& window, Command command)
{
    const std::optional<bool> done = Run(window, command);
    if (done && !*done)
        ShowPendingError();
    return done.has_value();
}

} // namespace movra
