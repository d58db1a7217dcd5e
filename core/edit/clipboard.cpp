/*
 * Cuts, copies, clears and pastes the selected cells through one clipboard that lives as long as
 * the process. Each command reads from the sheet as it stands and writes to the draft that
 * ChangeScore hands it, so cells already written never feed a later read. Only when the draft has
 * taken the sheet's place does FinishEdit refresh the values and record the undo step. The plug-in
 * of an effect column is checked first, since the later steps look it up without asking again.
 */
#include "core/edit/clipboard.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "utility/feedback.h"

namespace movra {
namespace {

// Columns is indexed by column, then by row, both from 0 at the first selected cell. Range gives
// the same width and height, so the two are only ever replaced together.
struct ColumnClipboard {
    ClipboardRange Range;
    std::vector<std::vector<ColumnCell>> Columns;
};

ColumnClipboard clipboard;

bool Refuse()
{
    mvMessageBeep();
    return true;
}

uint32_t EffectIdOf(const ScoreWndInfo& sheet)
{
    const ScoreColumn column = sheet.View.Selection.AnchorColumn();
    return column.IsEffect() ? ShownVariableOf(sheet.Score, column).PlugInId : 0;
}

// A column that is not an effect's passes at once. For an effect, a true answer is what lets
// cmCopyColumn use the result of FindEffectPlugIn without a null check.
bool RequirePlugIn(const ScoreWndInfo& sheet, const char* diagnostic)
{
    const ScoreColumn column = sheet.View.Selection.AnchorColumn();
    if (!column.IsEffect() || FindEffectPlugIn(EffectIdOf(sheet)))
        return true;
    cmSetErrorID(Message::PlugInNotFound,
                 {.Text1 = cmGetEffectLayerRecord(sheet.Score, column).Name,
                  .Diagnostic = diagnostic,
                  .Code = MVERR_NO_PLUGIN,
                  .Force = true});
    return false;
}

bool FinishEdit(ScoreWindow& window)
{
    window.RefreshValues();
    return cmChangeUndoBuffer(window);
}

ColumnClipboard CopySelection(const ScoreWndInfo& sheet)
{
    const ScoreSelection& selection = sheet.View.Selection;
    ColumnClipboard copied;
    copied.Range = {selection.LayerCount(), selection.FrameCount(), selection.FirstLayer(),
                    selection.FirstFrame(), EffectIdOf(sheet),      selection.Owner,
                    selection.Kind};
    for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer) {
        auto& cells = copied.Columns.emplace_back();
        cells.reserve(selection.FrameCount());
        for (int frame = selection.FirstFrame(); frame <= selection.LastFrame(); ++frame)
            cells.push_back(ReadColumnCell(sheet.Score, selection.Column(layer), frame));
    }
    return copied;
}

void ClearSelection(ScoreData& score, const ScoreSelection& selection)
{
    for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer) {
        // The blank is made once for each column, since it depends on the column's kind and, for
        // an effect, on its plug-in.
        const ColumnCell blank = BlankColumnCell(score, selection.Column(layer));
        for (int frame = selection.FirstFrame(); frame <= selection.LastFrame(); ++frame)
            WriteColumnCell(score, selection.Column(layer), frame, blank, {});
    }
}

// The cells that a paste writes.
ScoreSelection TargetOf(const ScoreWndInfo& sheet, PasteMode mode)
{
    const ScoreSelection& selection = sheet.View.Selection;
    const bool isInsert = mode == PasteMode::Insert;
    // Insert may run to the end of the sheet, the other modes only to the end of the selection.
    // With five rows held and frames 10 to 12 selected, Paste writes 10 to 12; Insert anchored at
    // 10 writes 10 to 14 if the sheet is long enough.
    const int lastLayer = isInsert ? sheet.Score.Header.LayerCount - 1 : selection.LastLayer();
    const int lastFrame = isInsert ? sheet.Score.Header.FrameCount - 1 : selection.LastFrame();
    // Only main tracks of layers are pasted side by side. Elsewhere just the first column held is
    // used, even when the clipboard is three layers wide.
    const bool spansLayers =
        selection.Owner == ColumnOwner::Layer && selection.Kind == TrackKind::Main;
    const int width = spansLayers ? clipboard.Range.Width : 1;

    ScoreSelection target = selection;
    target.AnchorLayer = isInsert ? selection.AnchorLayer : selection.FirstLayer();
    target.AnchorFrame = isInsert ? selection.AnchorFrame : selection.FirstFrame();
    target.EndLayer = std::min(target.AnchorLayer + width - 1, lastLayer);
    target.EndFrame = std::min(target.AnchorFrame + clipboard.Range.Height - 1, lastFrame);
    return target;
}

// Reading from the sheet as it was moves a pegbar once, however many of the columns hang on it.
void MakeRoom(ScoreData& score, const ScoreData& before, const ScoreSelection& target)
{
    for (int layer = target.FirstLayer(); layer <= target.LastLayer(); ++layer) {
        const ScoreColumn column = target.Column(layer);
        // The rows of the target itself are left for Paste to fill. With a target of 10 to 14 in
        // 100 frames, frame 15 takes what was in 10 and frame 99 what was in 94, while the old 95
        // to 99 drop off. A target that ends on the last frame moves nothing.
        for (int frame = target.LastFrame() + 1; frame < score.Header.FrameCount; ++frame)
            WriteColumnCell(score, column, frame,
                            ReadColumnCell(before, column, frame - target.FrameCount()), {});
    }
}

void Paste(ScoreData& score, const ScoreSelection& target, const CellFilter& filter)
{
    // TargetOf never makes the target wider or higher than the clipboard, which keeps both indexes
    // within Columns.
    for (int column = 0; column < target.LayerCount(); ++column) {
        for (int row = 0; row < target.FrameCount(); ++row)
            WriteColumnCell(score, target.Column(target.FirstLayer() + column),
                            target.FirstFrame() + row, clipboard.Columns[column][row], filter);
    }
}

} // namespace

bool cmCopyColumn(ScoreWindow& window, CopyMode mode)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    if (!RequirePlugIn(sheet, "cmCopyColumn mvGetEffectPlugInInformation failure :"))
        return false;
    const bool isEffect = sheet.View.Selection.Kind == TrackKind::Effect;
    if ((isEffect && FindEffectPlugIn(EffectIdOf(sheet))->VariableCount == 0) ||
        (mode != CopyMode::Copy && !sheet.IsEditable))
        return Refuse();

    // Everything is copied before anything is cleared, since columns may share a pegbar.
    ColumnClipboard copied;
    // ChangeScore may run this again after a shortage of memory. The copy is therefore assigned
    // whole rather than added to, and goes to a local, so the clipboard is untouched until the
    // change has succeeded.
    const auto change = [&](ScoreData& draft) {
        if (mode != CopyMode::Clear)
            copied = CopySelection(sheet);
        if (mode != CopyMode::Copy)
            ClearSelection(draft, sheet.View.Selection);
        return true;
    };
    if (!ChangeScore(sheet.Score, "cmCopyColumn mvAlloc failure :", change))
        return false;
    // Clear leaves the clipboard as it was. A plain Copy has changed no cell, so it ends without
    // an undo step.
    if (mode != CopyMode::Clear)
        clipboard = std::move(copied);
    return mode == CopyMode::Copy || FinishEdit(window);
}

bool cmPasteColumn(ScoreWindow& window, PasteMode mode, const SelectivePasteMask& mask)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    // An empty clipboard is turned away here, before TargetOf works with its width and height.
    if (!sheet.IsEditable || !cmCanPasteColumn(window))
        return Refuse();
    if (!RequirePlugIn(sheet, "cmPasteColumn mvGetEffectPlugInInformation failure :"))
        return false;

    const ScoreSelection target = TargetOf(sheet, mode);
    const CellFilter filter = {.Mask = mode == PasteMode::Selective ? &mask : nullptr,
                               .WithKeys = Host().GetEditPreferences().DoesPasteKeyFrame};
    const auto change = [&](ScoreData& draft) {
        // Room has to be made before the cells are pasted. It reads from the sheet itself, which
        // keeps its old cells until the draft replaces it.
        if (mode == PasteMode::Insert)
            MakeRoom(draft, sheet.Score, target);
        Paste(draft, target, filter);
        return true;
    };
    return ChangeScore(sheet.Score, "cmPasteColumn", change) && FinishEdit(window);
}

bool cmCanPasteColumn(const ScoreWindow& window)
{
    const ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const ScoreSelection& selection = sheet.View.Selection;
    const ClipboardRange& held = clipboard.Range;
    // Either both are effect tracks or neither is; after that an effect is matched by plug-in and
    // anything else by owner.
    if (!cmHasClipboardData() ||
        (selection.Kind == TrackKind::Effect) != (held.Kind == TrackKind::Effect))
        return false;
    return held.Kind == TrackKind::Effect ? held.EffectId == EffectIdOf(sheet)
                                          : held.Owner == selection.Owner;
}

bool cmHasClipboardData()
{
    return !clipboard.Columns.empty();
}

ClipboardRange cmGetClipboardRange()
{
    return clipboard.Range;
}

} // namespace movra
