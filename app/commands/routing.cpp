/*
 * Carries out a command by handing it to the function whose range of commands holds it.
 * RouteCommand walks kRoutes from the top and stops at the first range that fits; the handler then
 * picks the exact action or passes the command on, to the topmost sheet or stage window or to the
 * rendering and export code. Some handlers dereference the topmost sheet or stage directly, so a
 * command must have been found enabled before it comes here.
 */
#include "app/commands/routing.h"

#include "app/commands/effect_commands.h"
#include "app/commands/window_commands.h"
#include "app/export/export_command.h"
#include "app/preferences/preferences_dialog.h"
#include "app/rendering/render_commands.h"
#include "app/shell/frame_window.h"
#include "core/edit/clipboard.h"
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/effect_plug_ins.h"
#include "render/effects/effect_list.h"
#include "render/export/recorder.h"
#include "resources/dialogs.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/file/score_files.h"

namespace movra {
namespace {

using enum Command;

// Leaves a command to the topmost window of a kind.
template <MDIChildKind Kind>
void SendToWindow(FrameWnd& /*frame*/, Command command)
{
    // With no window of this kind open, the command is dropped without an error.
    if (MDIChildWnd* window = FindTopMDIChild(Kind))
        window->OnCommand(command);
}

// These have the signature of a route's Handler, so they can stand in kRoutes as well as be called
// from another handler.
constexpr auto cmSheetCommand = SendToWindow<MDIChildKind::Score>;
constexpr auto cmStageCommand = SendToWindow<MDIChildKind::Stage>;

void ActivateScore(FrameWnd& /*frame*/, Command command)
{
    const std::vector<MDIChildWnd*> sheets = EnumScoreWindows();
    // The distance from FirstScoreWindow is the sheet's place in EnumScoreWindows, as the menu bar
    // numbered it: FirstScoreWindow + 2 means the third sheet. The route lets through higher
    // numbers than there are sheets, and the check ignores those.
    if (command - FirstScoreWindow < std::ssize(sheets))
        GetMDIClientWindow()->Activate(*sheets[command - FirstScoreWindow]);
}

void AddEffect(FrameWnd& /*frame*/, Command command)
{
    ScoreWindow& sheet = *cmGetScoreWindow();
    uint32_t plugInId = 0;
    // The lookup must come first because it supplies plugInId. The undo buffer is left alone
    // unless a plug-in was found and its effect was added.
    if (mvMenuIDToEffectPlugInType(static_cast<uint32_t>(command), 0, &plugInId) &&
        cmAddEffect(sheet, plugInId))
        cmChangeUndoBuffer(sheet);
}

void cmEffectCommand(FrameWnd& frame, Command command)
{
    // The route brings only the range from DeleteEffect to SetupEffect here, so whatever is not a
    // deletion is taken as a setup.
    if (command == DeleteEffect)
        cmDeleteEffectColumn(frame);
    else
        cmSetupEffectColumn();
}

// Closes the active document window, asking first for a sheet with changes.
void cmCloseWindow()
{
    if (MDIChildWnd* active = GetActiveMDIChild())
        GetMDIClientWindow()->Close(*active);
}

void cmFileCommand(FrameWnd& frame, Command command)
{
    switch (command) {
    case NewScore:
        frame.OpenWindow(MDIChildKind::Score);
        break;
    case Open:
        // An empty answer means that no file was chosen, and nothing is opened.
        if (const auto path = AskForScoreFile())
            frame.OpenWindow(MDIChildKind::Score, *path);
        break;
    case OpenSceneFolder:
        if (const auto sheets = AskForSceneFolder())
            frame.OpenFiles(*sheets);
        break;
    case Close:
        cmCloseWindow();
        break;
    case Save:
    case SaveAs:
    case Revert:
        return cmSheetCommand(frame, command);
    case SaveImage:
        return cmRenderCommand(frame, command);
    case Export:
        return cmExportCommand(frame);
    case BatchExport:
        return cmBatchExport(frame);
    case Quit:
        frame.close();
        break;
    default:
        break;
    }
}

void cmDDRCommand(FrameWnd& frame, Command command)
{
    // Both dialogs take the same arguments, so only the choice of function depends on the command.
    const auto run = command == DDRControl ? mvDDRPlugInControlDialog : mvDDRPlugInSettingDialog;
    const auto recorder = cmFindDDRMachine(Preferences().General.DDRMachine);
    int err = 0;
    // Nothing runs when no recorder is found for the preferred machine. When the dialog returns
    // false, err is turned into the pending error.
    if (recorder && !run(*recorder, ToWindowHandle(&frame), nullptr, &err))
        cmSetDDRErrorID(err);
}

void cmEditCommand(FrameWnd& frame, Command command)
{
    ScoreWindow& sheet = *cmGetScoreWindow();
    switch (command) {
    case Undo:
        cmUndo(sheet);
        break;
    case Cut:
    case Copy:
    // The three differ only in the CopyMode that they pass to cmCopyColumn.
    case Clear:
        cmCopyColumn(sheet, command == Cut    ? CopyMode::Cut
                            : command == Copy ? CopyMode::Copy
                                              : CopyMode::Clear);
        break;
    case Paste:
    case InsertAndPaste:
        cmPasteColumn(sheet, command == Paste ? PasteMode::Paste : PasteMode::Insert);
        break;
    // The rest of the range up to SelectCopiedRange is left to the sheet window itself.
    default:
        cmSheetCommand(frame, command);
    }
}

void cmStageKeyCommand(FrameWnd& /*frame*/, Command command)
{
    StageWindowState& state = Preferences().Windows.Stage;
    // The kinds of key start at 1, so ShowPositionKeys is stored as 1 and the command after it as
    // 2. CheckStageItems relies on the same offset to check the right item.
    state.ShowKey = static_cast<StageKey>(command - ShowPositionKeys + 1);
    MDIChildWnd& stage = *FindTopMDIChild(MDIChildKind::Stage);
    // Choosing a kind of key also asks for the keyframes when they are hidden. ShowKey is stored
    // before this, so the stage already finds the new kind when it handles the command.
    if (!(state.ShowMode & kShowKeyframes))
        stage.OnCommand(ShowKeyframes);
    mvTimeCursor();
    stage.Refresh(SheetChange::Values);
}

void cmWindowCommand(FrameWnd& frame, Command command)
{
    switch (command) {
    case StageWindow:
        return cmToggleStageWindow(frame);
    case ZViewWindow:
        return cmToggleZViewWindow(frame);
    case RenderingWindow:
        return cmToggleCompositeWindow(frame);
    case CelBankWindow:
        return frame.CelBankWindow().ToggleWindowVisible();
    case LayerSettingWindow:
        return frame.LayerSettingWindow().ToggleWindowVisible();
    default:
        break;
    }
}

void cmPreferenceCommand(FrameWnd& /*frame*/, Command /*command*/)
{
    cmSettingPreference();
}

void ShowVersionBox(FrameWnd& frame, Command /*command*/)
{
    mvwAboutDlgProc({&frame, &frame});
}

// Both ends of a range belong to it, hence FirstEffect + -1 for the last number before the
// effects. The ranges rest on the order of the values in Command, so a new command needs a value
// inside the range of the handler that should get it. Where ranges overlap, the earlier row wins.
constexpr struct {
    Command First;
    Command Last;
    void (*Handler)(FrameWnd&, Command);
} kRoutes[] = {
    {FirstScoreWindow, FirstEffect + -1, ActivateScore},
    {FirstEffect, NewScore + -1, AddEffect},
    {DDRControl, DDRSetup, cmDDRCommand},
    {NewScore, Quit, cmFileCommand},
    {Undo, SelectCopiedRange, cmEditCommand},
    {ChangePreferences, ChangePreferences, cmPreferenceCommand},
    {ParameterSettings, InPoint, cmSheetCommand},
    {ShowPositionKeys, ShowCenterKeys, cmStageKeyCommand},
    {BasicView, StageZoomOut, cmStageCommand},
    {DeleteEffect, SetupEffect, cmEffectCommand},
    {RenderCurrentFrame, RenderingSettings, cmRenderCommand},
    {StageWindow, LayerSettingWindow, cmWindowCommand},
    {About, About, ShowVersionBox},
    {SetFirstMarker, RotationHotkey, cmSheetCommand},
};

} // namespace

void RouteCommand(FrameWnd& frame, Command command)
{
    for (const auto& route : kRoutes) {
        if (command >= route.First && command <= route.Last)
            return route.Handler(frame, command);
    }
}

} // namespace movra
