/*
 * Reads the present state of the program into a MenuState, as Fact bits that enable commands and a
 * map of check marks. ReadMenuState joins the bits of the program with those of the topmost sheet
 * and then fills in the marks. Nothing is cached, so a state is only as fresh as the call that
 * made it.
 */
#include "app/commands/menu_state.h"

#include "app/shell/frame_window.h"
#include "app/shell/plug_ins.h"
#include "core/edit/clipboard.h"
#include "core/score/accessors.h"
#include "core/sound/sound_track.h"
#include "ui/windows/mdi_client.h"
#include "ui/windows/zoom.h"

namespace movra {
namespace {

Facts If(bool isTrue, Facts facts)
{
    return isTrue ? facts : 0;
}

bool IsOpen(MDIChildKind kind)
{
    return FindTopMDIChild(kind) != nullptr;
}

bool IsActive(MDIChildKind kind)
{
    // IsOpen has to be asked as well, because with no such window and no active one the comparison
    // would find two nulls equal.
    return IsOpen(kind) && FindTopMDIChild(kind) == GetActiveMDIChild();
}

Facts FactsOfSheet(const ScoreWindow& window)
{
    const ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const ScoreHeader header = cmGetScoreHeader(sheet.Score);
    const ScoreSelection& selection = sheet.View.Selection;
    const ScoreColumn current = CurrentColumn(sheet.Score);
    const EffectList effects = cmGetEffectList(sheet.Score, current);
    // One cell means one layer by one frame, so a selection of 1 layer and 2 frames does not
    // count. An effect index of -1, or any index into an empty list, leaves kEffectsShown clear.
    // Each zoom bit is dropped at its own limit: at kMaxRenderZoom zooming in is disabled.
    return kSheet | If(IsActive(MDIChildKind::Score), kSheetActive) |
           If(sheet.IsEditable, kEditable) | If(sheet.IsModified, kModified) |
           If(sheet.IsUndoAvailable, kUndoable) | If(!cmIsUntitledScore(sheet), kHasFile) |
           If(selection.LayerCount() == 1 && selection.FrameCount() == 1, kOneCellSelected) |
           If(selection.Owner == ColumnOwner::Layer, kLayerSelected) |
           If(selection.Kind == TrackKind::Main, kMainTrackSelected) |
           If(!current.IsCamera(), kLayerCurrent) |
           If(effects.IsShown && effects.Current >= 0 && effects.Current < effects.Count(),
              kEffectsShown) |
           If(header.LayerCount > 1, kSeveralLayers) | If(header.TapCount > 1, kSeveralTaps) |
           If(header.CelBankCount > 1, kSeveralCelBanks) | If(cmHasScoreSound(window), kHasSound) |
           If(sheet.RenderZoom != kMaxRenderZoom, kRenderingCanZoomIn) |
           If(sheet.RenderZoom != kMinRenderZoom, kRenderingCanZoomOut);
}

Facts FactsOfProgram(FrameWnd& frame)
{
    const int stageZoom = Preferences().Windows.Stage.Zoom;
    // Sound and playback each set one of two opposite bits, because Needs can ask only for bits
    // that are set. A command for when nothing plays therefore needs kSoundQuiet rather than the
    // absence of kSoundPlaying.
    return If(cmHasClipboardData(), kClipboardFull) |
           (cmIsSoundPlaying() ? kSoundPlaying : kSoundQuiet) |
           If(IsOpen(MDIChildKind::Stage), kStage) |
           (frame.Playback().IsRunning() ? kStagePlaying : kStageStill) |
           If(stageZoom != kMaxStageZoom, kStageCanZoomIn) |
           If(stageZoom != kMinStageZoom, kStageCanZoomOut) |
           If(IsOpen(MDIChildKind::Composite), kRendering) |
           If(IsActive(MDIChildKind::Composite), kRenderingActive) |
           If(IsFilePlugInReady(), kFilePlugIns) | If(IsEffectPlugInReady(), kEffectPlugIns) |
           If(IsDDRPlugInReady(), kDDRPlugIns);
}

void CheckStageItems(std::map<Command, bool>& checks)
{
    const StageWindowState& stage = Preferences().Windows.Stage;
    // A ShowMode of 1 has bit 0 set, which checks ShowImage and leaves BasicView unchecked; only 0
    // checks BasicView.
    checks[Command::BasicView] = stage.ShowMode == 0;
    // The commands are in the order of the mode's bits, and in that of the kinds of key.
    for (int bit = 0; Command::ShowImage + bit <= Command::ShowPegbar; ++bit)
        checks[Command::ShowImage + bit] = (stage.ShowMode >> bit & 1) != 0;
    // ShowKey counts from 1, so a ShowKey of 2 checks ShowPositionKeys + 1. The mark of
    // ShowKeyframes must be in the map by now, since a missing one would read as false and leave
    // every kind of key unchecked.
    for (int i = 0; Command::ShowPositionKeys + i <= Command::ShowCenterKeys; ++i)
        checks[Command::ShowPositionKeys + i] =
            checks[Command::ShowKeyframes] && static_cast<int>(stage.ShowKey) == i + 1;
}

} // namespace

MenuState ReadMenuState(FrameWnd& frame)
{
    const ScoreWindow* sheet = cmGetScoreWindow();
    // Without a sheet kEditable is the only bit of the sheet's group that is set, so a command
    // that also needs kSheet stays disabled.
    MenuState state = {FactsOfProgram(frame) | (sheet ? FactsOfSheet(*sheet) : kEditable), {}};

    const bool isAlphaView = Preferences().Windows.Composite.IsAlphaView;
    // These two are stored before the early return, so they are cleared when the composite window
    // is closed, even with no sheet open.
    state.Checks[Command::RGBView] = IsOpen(MDIChildKind::Composite) && !isAlphaView;
    state.Checks[Command::AlphaView] = IsOpen(MDIChildKind::Composite) && isAlphaView;
    if (!sheet)
        return state;
    state.Checks.insert({{Command::StageWindow, IsOpen(MDIChildKind::Stage)},
                         {Command::ZViewWindow, IsOpen(MDIChildKind::ZView)},
                         {Command::RenderingWindow, IsOpen(MDIChildKind::Composite)},
                         {Command::CelBankWindow, frame.CelBankWindow().isVisible()},
                         {Command::LayerSettingWindow, frame.LayerSettingWindow().isVisible()}});
    if (IsOpen(MDIChildKind::Stage))
        CheckStageItems(state.Checks);
    return state;
}

bool IsEnabled(Command command, const MenuState& state)
{
    const MenuItem* item = FindMenuItem(command);
    // A command inside a list is found as the list's own item and shares its needs. The substitute
    // must name kSheet, because Needs of 0 would be allowed in any state.
    return state.Allows(item ? *item : MenuItem{.Needs = kSheet});
}

} // namespace movra
