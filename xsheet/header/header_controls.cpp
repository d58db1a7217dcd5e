/*
 * Works out where the header band's controls lie, which of them a column shows, and what a click
 * on each does. A press comes in through cmPressHeaderControl or one of the cmClick functions,
 * which turn the visible column into a ScoreColumn with ColumnAt. Clicks that edit a column then
 * pass IsEditable, while the folds, the sound column and the input panel skip it. A header cell
 * opens a chooser, whose pick goes to a command that changes the sheet. HeaderControlRect,
 * ShowsHeaderControl and cmPressHeaderControl each switch over HeaderControl, so a new control
 * needs a case in all three.
 */
#include "xsheet/header/header_controls.h"

#include "core/edit/undo.h"
#include "core/host.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "render/effects/effect_dialog.h"
#include "ui/hub.h"
#include "utility/feedback.h"
#include "xsheet/commands/header_commands.h"
#include "xsheet/draw/page.h"
#include "xsheet/header/choosers.h"
#include "xsheet/header/effect_drag.h"
#include "xsheet/score_wnd.h"

#include <thread>

namespace movra {
namespace {

// Adds the scroll position: with FirstColumn at 5, visible column 2 is column 7 of the sheet.
// Callers take an empty result as a click on no column.
std::optional<ScoreColumn> ColumnAt(const ScoreWnd& window, int column)
{
    const ScoreWndInfo& sheet = window.Info();
    return cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + column);
}

// Editing clicks only beep once the sheet has lost its undo copies.
bool IsEditable(const ScoreWnd& window)
{
    // The beep makes this more than a query. Callers test for a column first, so a click where
    // there is none stays silent.
    if (!window.Info().IsEditable)
        mvMessageBeep();
    return window.Info().IsEditable;
}

QPoint TopLeft(const MvRect& rect)
{
    return {rect.Left, rect.Top};
}

// Takes the result of a command, true for success, so a call can be wrapped around the command
// itself.
void ShowFailure(bool succeeded)
{
    if (!succeeded)
        ShowPendingError();
}

void ChooseCelBank(ScoreWnd& window, const ScoreColumn& column, const MvRect& cell)
{
    const ScoreData& score = window.Info().Score;
    // Each branch that goes on overwrites this, so a kNone met further down was read from the
    // sheet.
    int current = kNone;
    if (column.IsEffect()) {
        // An effect that uses no mask has no CelBank to choose. ShowsHeaderControl makes the same
        // test, and the two must agree.
        if (!EffectUsesMask(cmGetEffectLayerRecord(score, column).PlugInId))
            return;
        current = cmGetEffectLayerRecord(score, column).MaskCelBank;
    } else if (!column.IsCamera()) {
        const LayerRecord& layer = score.Layers[column.Layer];
        // Lower and Upper tracks keep a CelBank of their own inside the layer's record.
        current = column.Kind == TrackKind::Lower   ? layer.Lower.CelBank
                  : column.Kind == TrackKind::Upper ? layer.Upper.CelBank
                                                    : layer.CelBank;
    } else {
        return;
    }
    // With Shift held, cels go straight into the column's CelBank.
    if (mvGetKeyState(MV_KEY_SHIFT) && current != kNone) {
        // The result is kept until the current layer is set, so the layer becomes current even
        // when the import fails, and the error shows last. Where current is kNone there is nothing
        // to import into, and Shift leads to the menu as usual.
        const bool imported = Host().ImportCels(current);
        // A camera here can only be the owner of an effect, as the camera's own column has
        // returned above. The camera counts as 0, so layer index 2 is passed as 3.
        window.cmSetCurrentLayer(column.IsCamera() ? 0 : column.Layer + 1);
        return ShowFailure(imported);
    }
    // Neither an empty result nor the CelBank already set reaches the command, so they make no
    // edit.
    if (const auto chosen = cmPopupCelBankMenu(window, score, TopLeft(cell), current, true);
        chosen && *chosen != current)
        ShowFailure(SetColumnCelBank(window, column, *chosen));
}

void ChooseTap(ScoreWnd& window, const ScoreColumn& column, const MvRect& cell)
{
    // Only the kind is tested, so the camera's main column gets the menu as a layer's does.
    if (column.Kind != TrackKind::Main)
        return;
    const ScoreData& score = window.Info().Score;
    const int current = TapOf(score, column);
    if (const auto chosen = cmPopupTapMenu(window, score, TopLeft(cell), current);
        chosen && *chosen != current)
        ShowFailure(SetColumnTap(window, column, *chosen));
}

void ChooseParameter(ScoreWnd& window, const ScoreColumn& column, const MvRect& cell)
{
    const ScoreData& score = window.Info().Score;
    if (column.IsEffect()) {
        const EffectLayerRecord effect = cmGetEffectLayerRecord(score, column);
        // Without variables there is nothing to list, and ShowsHeaderControl hides the cell by the
        // same count.
        if (effect.VariableCount == 0)
            return;
        if (const auto chosen = cmPopupEffectValueSelect(window, TopLeft(cell), effect))
            SetShownVariable(window, column, *chosen);
    } else if (column.Kind == TrackKind::Main) {
        const ParameterID current = column.IsCamera() ? score.Camera.ShownParameter
                                                      : score.Layers[column.Layer].ShownParameter;
        if (const auto chosen = cmParameterPopup(window, TopLeft(cell), current))
            SetShownParameter(window, column, *chosen);
    } else {
        return;
    }
    // Runs after either menu, even when nothing was chosen; only the early returns skip it.
    window.cmShowCellValue();
}

// With Shift held, the effect's own dialog; its changes are one edit.
void SetUpEffect(ScoreWnd& window, const ScoreColumn& effect)
{
    // Stays 0 when the dialog ends without a change and without an error. A false result then
    // returns silently, and in both cases before cmChangeUndoBuffer is reached.
    int err = 0;
    ScoreWndInfo& sheet = window.Info();
    if (!cmSettingEffect(sheet.Score, effect, sheet.RenderImage.Get(), err)) {
        if (err != 0)
            ShowPendingError();
        return;
    }
    window.RefreshValues();
    ShowFailure(cmChangeUndoBuffer(window));
}

} // namespace

// The button slides its bars out, or back in, before the panel changes.
void cmToggleInputPanel(ScoreWnd& window)
{
    // Seven steps of 30 ms hold up the window's thread for about 210 ms.
    constexpr int kSteps = 7;
    constexpr auto kStepTime = std::chrono::milliseconds(30);
    const bool shows = !window.Info().IsInputPanelShown;
    const QRect button = ToQRect(window.Layout().InputPanelButtonRect);
    for (int i = 1; i <= kSteps; ++i) {
        // Showing draws steps 1 to 7; hiding draws 7 down to 1, since kSteps + 1 - i is 7 for the
        // first i.
        const int step = shows ? i : kSteps + 1 - i;
        window.Redraw([step](PagePainter& page) { page.cmDrawInputPanelButton(step); });
        // repaint draws at once. An update would wait for the event loop, which the sleep below
        // holds up, and the steps in between would not be seen.
        window.repaint(button);
        std::this_thread::sleep_for(kStepTime);
    }
    // Set only after the slide and before the last redraw, which draws the button in its final
    // state.
    window.Info().IsInputPanelShown = shows;
    window.cmRedrawScore(kPageInputButton);
}

void cmToggleSoundColumn(ScoreWnd& window)
{
    // A reference, so the flip below is stored in the sheet itself.
    bool& shown = window.Info().Score.Sound.IsColumnShown;
    shown = !shown;
    window.cmLayoutScore();
}

// Makes the effect and its owner current, then does at most one more thing: the dialog with Shift,
// a selection for a double click, or a drag. The column must be an effect's, which
// cmPressHeaderControl checks before it calls; here only the column's presence is tested.
void cmClickEffectLayerName(ScoreWnd& window, int column, bool isDouble, std::optional<QPoint> at)
{
    const std::optional<ScoreColumn> effect = ColumnAt(window, column);
    if (!effect || !IsEditable(window))
        return;
    window.cmSetCurrentLayer(effect->IsCamera() ? 0 : effect->Layer + 1);
    ScoreData& score = window.Info().Score;
    // The list is changed apart from the sheet and then written back whole.
    EffectList effects = cmGetEffectList(score, *effect);
    effects.Current = effect->Effect;
    cmSetEffectList(score, *effect, std::move(effects));
    window.Redraw([](PagePainter& page) { page.cmDrawEffectNames(); });
    // Tested before the double click, so a double click with Shift held opens the dialog and
    // selects nothing.
    if (mvGetKeyState(MV_KEY_SHIFT))
        return SetUpEffect(window, *effect);
    // Selects the effect over the whole sheet: with 120 frames, from 0 to 119.
    if (isDouble)
        return window.cmSetScoreSelection(
            ScoreSelection::Of(*effect, 0, score.Header.FrameCount - 1));
    // A press without a point, as from the keyboard, ends here with the effect made current.
    if (at)
        DragEffectColumn(window, *effect, column, *at);
}

void cmClickEnableBox(ScoreWnd& window, int column)
{
    const std::optional<ScoreColumn> shown = ColumnAt(window, column);
    if (shown && IsEditable(window))
        ShowFailure(ToggleEnabled(window, *shown));
}

// Folding works in a sheet that can't be edited, as IsEditable is not asked. The cast needs Fold
// to number its triangles as FoldTriangle does.
void cmClickFoldTriangle(ScoreWnd& window, int column, FoldTriangle which)
{
    const std::optional<ScoreColumn> shown = ColumnAt(window, column);
    if (shown && shown->Kind == TrackKind::Main)
        ToggleFold(window, *shown, static_cast<Fold>(which));
}

// c indexes the layout's arrays unchecked, so the caller keeps it in range. A place can come back
// for a control that the column does not show; ShowsHeaderControl answers that.
std::optional<MvRect> HeaderControlRect(const ScoreLayout& layout, const ScoreColumn& column, int c,
                                        HeaderControl control)
{
    // An effect's enable box lies where the other columns have their pegbar, and goes first.
    const bool isEffect = column.IsEffect();
    switch (control) {
    case HeaderControl::Name:
        // An effect's name hangs below its owner's, and a Lower or Upper track shows none.
        if (column.IsSubTrack())
            return std::nullopt;
        return isEffect ? Moved(layout.NameRects[c], 0, 19) : layout.NameRects[c];
    case HeaderControl::Enable:
        if (isEffect) {
            // The box is 10 high and starts 2 below the cell's top: a cell at 40 gives a box from
            // 42 to 52.
            const int top = layout.PegbarCellRects[c].Top + 2;
            return MvRect{layout.EnableRects[c].Left, top, layout.EnableRects[c].Right, top + 10};
        }
        return layout.EnableRects[c];
    case HeaderControl::LowerFold:
        return isEffect ? std::nullopt : std::optional(layout.LowerFoldRects[c]);
    case HeaderControl::UpperFold:
        return isEffect ? std::nullopt : std::optional(layout.UpperFoldRects[c]);
    case HeaderControl::EffectsFold:
        return isEffect ? std::nullopt : std::optional(layout.EffectFoldRects[c]);
    case HeaderControl::PegbarCell:
        return layout.PegbarCellRects[c];
    case HeaderControl::CelBankCell:
        return layout.CelBankCellRects[c];
    case HeaderControl::ParameterCell:
        return layout.ParameterCellRects[c];
    }
    return std::nullopt;
}

// These tests follow the early returns of the choosers and the fold click. If they part, the keys
// stop at controls that do nothing, or miss some that work.
bool ShowsHeaderControl(const ScoreData& score, const ScoreColumn& column, HeaderControl control)
{
    const bool isMain = column.Kind == TrackKind::Main;
    const bool isLayer = !column.IsCamera();
    switch (control) {
    case HeaderControl::Name:
        return column.IsEffect() || isMain;
    case HeaderControl::Enable:
        // The camera's own column has no enable box, but its effects have.
        return column.IsEffect() || (isMain && isLayer);
    case HeaderControl::LowerFold:
    case HeaderControl::UpperFold:
        return isMain && isLayer;
    case HeaderControl::EffectsFold:
        // The camera's main column counts too, if it has effects.
        return isMain && cmGetEffectList(score, column).Count() > 0;
    case HeaderControl::PegbarCell:
        return isMain;
    case HeaderControl::CelBankCell:
        return column.IsEffect() ? EffectUsesMask(cmGetEffectLayerRecord(score, column).PlugInId)
                                 : isLayer;
    case HeaderControl::ParameterCell:
        return column.IsEffect() ? cmGetEffectLayerRecord(score, column).VariableCount > 0 : isMain;
    }
    return false;
}

void cmPressHeaderControl(ScoreWnd& window, int c, HeaderControl control, bool isDouble)
{
    switch (control) {
    case HeaderControl::Name:
        // An effect's name is handled here, any other by the window. The empty point means that no
        // drag follows.
        if (const auto column = ColumnAt(window, c); column && column->IsEffect())
            return cmClickEffectLayerName(window, c, isDouble, std::nullopt);
        return window.cmClickColumnName(c, isDouble);
    case HeaderControl::Enable:
        return cmClickEnableBox(window, c);
    case HeaderControl::LowerFold:
        return cmClickFoldTriangle(window, c, FoldTriangle::Lower);
    case HeaderControl::UpperFold:
        return cmClickFoldTriangle(window, c, FoldTriangle::Upper);
    case HeaderControl::EffectsFold:
        return cmClickFoldTriangle(window, c, FoldTriangle::Effects);
    case HeaderControl::PegbarCell:
        return cmClickHeaderCell(window, c, HeaderCell::Pegbar);
    case HeaderControl::CelBankCell:
        return cmClickHeaderCell(window, c, HeaderCell::CelBank);
    case HeaderControl::ParameterCell:
        return cmClickHeaderCell(window, c, HeaderCell::ShownParameter);
    }
}

void cmClickHeaderCell(ScoreWnd& window, int column, HeaderCell which)
{
    const std::optional<ScoreColumn> shown = ColumnAt(window, column);
    // Asked before the cell is looked at, so a sheet that can't be edited beeps even for a cell
    // with nothing to choose.
    if (!shown || !IsEditable(window))
        return;
    const ScoreLayout& layout = window.Layout();
    switch (which) {
    case HeaderCell::CelBank:
        return ChooseCelBank(window, *shown, layout.CelBankCellRects[column]);
    case HeaderCell::Pegbar:
        return ChooseTap(window, *shown, layout.PegbarCellRects[column]);
    case HeaderCell::ShownParameter:
        return ChooseParameter(window, *shown, layout.ParameterCellRects[column]);
    }
}

} // namespace movra
