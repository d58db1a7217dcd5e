// The selection, the current frame and layer, and the frame markers, as the keys and the Edit menu
// change them.
#include "xsheet/draw/page.h"
#include "xsheet/score_wnd.h"
#include "xsheet/window/value_box.h"

#include "core/edit/clipboard.h"
#include "core/score/accessors.h"
#include "ui/hub.h"
#include "ui/windows/digit_keys.h"

#include <QKeyEvent>

namespace movra {

// Brings the selection into its stored form, keeps it in the view and shows it. The other methods
// here change the selection through this one, so they may leave EndLayer or Effect for it to
// correct.
void ScoreWnd::cmSetScoreSelection(ScoreSelection selection)
{
    // Only the main tracks of layers reach from one layer to another.
    if (selection.Kind != TrackKind::Main || selection.Owner == ColumnOwner::Camera)
        selection.EndLayer = selection.AnchorLayer;
    if (selection.Kind != TrackKind::Effect)
        selection.Effect = kNone;
    ScoreWndInfo& sheet = Info();
    sheet.View.Selection = selection;
    // The exchange returns the selection shown until now. Its area must be repainted as well as
    // the new one, or the old inversion would stay on the window.
    update(SelectionRect(std::exchange(shownSelection_, selection)));
    update(SelectionRect(selection));
    // Comes after the selection is stored, so that the value shown can belong to the new cell.
    cmShowCellValue();
}

// From a main track it takes in every layer, or the camera alone. From another track it stays in
// that column and takes its frames. With 5 layers and 24 frames the first case gives layers 0 to 4
// and frames 0 to 23.
void ScoreWnd::cmSelectAll()
{
    const ScoreWndInfo& sheet = Info();
    const ScoreSelection& selection = sheet.View.Selection;
    const int last = sheet.Score.Header.FrameCount - 1;
    if (selection.Kind == TrackKind::Main) {
        const int layers =
            selection.Owner == ColumnOwner::Camera ? 1 : sheet.Score.Header.LayerCount;
        cmSetScoreSelection({0, layers - 1, 0, last, kNone, selection.Owner, TrackKind::Main});
    } else {
        ScoreSelection all = selection;
        all.AnchorFrame = 0;
        all.EndFrame = last;
        cmSetScoreSelection(all);
    }
}

// Gives the selection the size of the copied range, from the anchor on and cut off at the ends of
// the sheet. With 5 layers, an anchor at layer 3 and a width of 4, the end would be 3 + 4 - 1 = 6
// and becomes 4.
void ScoreWnd::cmSelectCopiedRange()
{
    const ScoreWndInfo& sheet = Info();
    const ClipboardRange copied = cmGetClipboardRange();
    ScoreSelection selection = sheet.View.Selection;
    const ScoreHeader& header = sheet.Score.Header;
    if (selection.Owner == ColumnOwner::Layer && selection.Kind == TrackKind::Main)
        selection.EndLayer =
            std::min(selection.AnchorLayer + copied.Width - 1, header.LayerCount - 1);
    else
        selection.EndLayer = selection.AnchorLayer;
    selection.EndFrame = std::min(selection.AnchorFrame + copied.Height - 1, header.FrameCount - 1);
    cmSetScoreSelection(selection);
}

void ScoreWnd::OnOtherKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event.modifiers().testFlag(Qt::ShiftModifier))
            cmExtendScoreSelection(event.key());
        else
            cmMoveScoreCursor(event.key());
        break;
    default:
        // Keys that are neither arrows nor digits do nothing here.
        if (const auto digit = DigitOfKey(event))
            OnDigit(*digit);
        break;
    }
}

// Keeps the anchor, and moves the other end by a column or a frame.
void ScoreWnd::cmExtendScoreSelection(int key)
{
    const ScoreWndInfo& sheet = Info();
    ScoreSelection selection = sheet.View.Selection;
    // Left and Right work just for the main tracks of layers. Elsewhere they leave dx at 0 and the
    // method returns.
    const bool spansLayers =
        selection.Owner == ColumnOwner::Layer && selection.Kind == TrackKind::Main;
    const int layers = sheet.Score.Header.LayerCount;
    const int frames = sheet.Score.Header.FrameCount;
    int dx = 0;
    int dy = 0;
    if (key == Qt::Key_Left && spansLayers && selection.EndLayer > 0)
        dx = -1;
    else if (key == Qt::Key_Right && spansLayers && selection.EndLayer < layers - 1)
        dx = 1;
    else if (key == Qt::Key_Up && selection.EndFrame > 0)
        dy = -1;
    else if (key == Qt::Key_Down && selection.EndFrame < frames - 1)
        dy = 1;
    if (dx == 0 && dy == 0)
        return;
    // Counts in layers, not in shown columns, so the step passes over tracks unfolded between two
    // main columns. The end may go past the anchor, which leaves the selection running backwards.
    selection.EndLayer += dx;
    selection.EndFrame += dy;
    cmSetScoreSelection(selection);

    const ScoreClient client = Client();
    // Where the moved end now stands in the window. It is the end that must stay in view, not the
    // anchor.
    const int column =
        cmLayerToColumn(sheet.Score, selection.Column(selection.EndLayer)).value_or(0) -
        sheet.View.FirstColumn;
    const int row = selection.EndFrame - sheet.View.FirstFrame;
    if (dx != 0 && (column < 0 || column >= client.VisibleColumns()))
        cmScrollScore(dx, Qt::Horizontal);
    if (dy != 0 && (row < 0 || row >= client.VisibleRows()))
        cmScrollScore(dy, Qt::Vertical);
    repaint();
}

// Moves the selection as a block by a frame, or to the next column that shows, as one column.
void ScoreWnd::cmMoveScoreCursor(int key)
{
    const ScoreWndInfo& sheet = Info();
    // A copy, because sheet refers to the live data and cmSetScoreSelection changes the selection
    // there.
    const ScoreSelection before = sheet.View.Selection;
    const ScoreClient client = Client();
    const int frames = sheet.Score.Header.FrameCount;
    const auto visibleAt = [&](int column, int frame) {
        const int c = column - sheet.View.FirstColumn;
        const int r = frame - sheet.View.FirstFrame;
        return c >= 0 && c < client.VisibleColumns() && r >= 0 && r < client.VisibleRows();
    };
    const int anchorColumn = cmLayerToColumn(sheet.Score, before.AnchorColumn()).value_or(0);
    // Has to be found before the move, as it decides below how far to scroll.
    const bool wasVisible = visibleAt(anchorColumn, before.AnchorFrame);

    // Negative when the selection runs backwards.
    const int span = before.EndFrame - before.AnchorFrame;
    int start = before.AnchorFrame;
    int column = anchorColumn;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        start += key == Qt::Key_Up ? -1 : 1;
        // Keeps both ends on the sheet. With 24 frames, a span of 3 lets start run from 0 to 20,
        // and a span of -3 from 3 to 23. At a limit the block stays put and does not shrink.
        start = std::clamp(start, std::max(-span, 0), frames - 1 - std::max(span, 0));
    } else {
        // Counts in shown columns, so unlike cmExtendScoreSelection it also stops at unfolded
        // tracks.
        column =
            std::clamp(column + (key == Qt::Key_Left ? -1 : 1), 0, cmCountColumns(sheet.Score) - 1);
    }
    const auto shown = cmColumnToLayer(sheet.Score, column);
    if (!shown)
        return;
    // A selection over several layers becomes one column here, even when the key was Up or Down.
    // The number of frames stays.
    cmSetScoreSelection(ScoreSelection::Of(*shown, start, start + span));

    int dx = 0;
    int dy = 0;
    const int c = column - sheet.View.FirstColumn;
    const int r = start - sheet.View.FirstFrame;
    // If the cursor was in view, a single step is enough to follow it.
    if (wasVisible) {
        if (c < 0 || c >= client.VisibleColumns())
            dx = c < 0 ? -1 : 1;
        else if (r < 0 || r >= client.VisibleRows())
            dy = r < 0 ? -1 : 1;
    } else {
        // If the cursor was out of view, the sheet goes the whole way to it. With 10 visible rows,
        // r = 14 gives 5 and puts it on the last row, and r = -4 gives -4 and puts it on the
        // first. Inside the window the result is 0.
        dx = c >= client.VisibleColumns() ? c - client.VisibleColumns() + 1 : std::min(c, 0);
        dy = r >= client.VisibleRows() ? r - client.VisibleRows() + 1 : std::min(r, 0);
    }
    if (dx != 0)
        cmScrollScore(dx, Qt::Horizontal);
    if (dy != 0)
        cmScrollScore(dy, Qt::Vertical);
    // repaint() draws at once, where update() would wait for the event loop.
    if (dx != 0 || dy != 0)
        repaint();
}

void ScoreWnd::cmSetCurrentFrame(int frame)
{
    ScoreWndInfo& sheet = Info();
    if (sheet.Score.Header.CurrentFrame == frame)
        return;
    sheet.Score.Header.CurrentFrame = frame;
    // The window that FindScoreWnd returns speaks for the other views too. Any other sheet window
    // refreshes just itself.
    if (FindScoreWnd() == this)
        RefreshViews(SheetChange::Frame);
    else
        Refresh(SheetChange::Frame);
}

// Takes 0 for the camera and layer index plus one for a layer. The current effect moves along: the
// old owner's list is left with none, and the new owner's first effect, if it has one, becomes
// current.
void ScoreWnd::cmSetCurrentLayer(int column)
{
    ScoreData& score = Info().Score;
    if (score.Header.CurrentColumn == column)
        return;
    // Must be read before CurrentColumn changes, or the old owner could no longer be found.
    const ScoreColumn before = CurrentColumn(score);
    // This is a copy of the list, so the change takes effect only through cmSetEffectList.
    EffectList effects = cmGetEffectList(score, before);
    effects.Current = kNone;
    cmSetEffectList(score, before, std::move(effects));

    score.Header.CurrentColumn = column;
    const ScoreColumn after = CurrentColumn(score);
    effects = cmGetEffectList(score, after);
    effects.Current = effects.Count() > 0 ? 0 : kNone;
    cmSetEffectList(score, after, std::move(effects));

    cmSyncCurrentCelBank(score);
    // The names carry the emphasis, so these two rows are redrawn and the rest of the page is left
    // alone.
    Redraw([](PagePainter& page) {
        page.cmDrawColumnNames();
        page.cmDrawEffectNames();
    });
    update(Client().cmGetHeaderCellRowsRect());
    if (FindScoreWnd() == this)
        RefreshViews(SheetChange::Values);
}

// Puts the marker on the current frame, or takes it away. A frame holds one marker at a time, so
// setting marker 3 where marker 1 stands clears marker 1.
void ScoreWnd::cmSetFrameMarker(int marker, bool set)
{
    ScoreHeader& header = Info().Score.Header;
    // Remembered because the marker's old row has to be drawn again without it.
    const int before = header.Markers[marker];
    if (set) {
        const auto other = std::ranges::find(header.Markers, header.CurrentFrame);
        // Finding this same marker already on the frame is no conflict, so it is left alone.
        if (other != header.Markers.end() && other - header.Markers.begin() != marker)
            *other = kNone;
        header.Markers[marker] = header.CurrentFrame;
    } else {
        header.Markers[marker] = kNone;
    }
    const int first = Info().View.FirstFrame;
    Redraw([&](PagePainter& page) {
        // The old frame and the current one cover every change, since a displaced marker stood on
        // the current frame. With FirstFrame at 10, frame 12 is row 2. Frames off the page are
        // skipped.
        for (const int frame : {before, header.CurrentFrame}) {
            if (frame >= first && frame - first < kMaxVisibleRows)
                page.cmDrawFrameNumber(frame - first);
        }
    });
    update(Client().cmGetScoreRowsRect());
}

void ScoreWnd::cmFrameMarkerChord(int markerA, int markerB)
{
    const ScoreHeader& header = Info().Score.Header;
    const int a = header.Markers[markerA];
    const int b = header.Markers[markerB];
    // Both markers must be set, otherwise the selection stays as it is.
    if (a == kNone || b == kNone)
        return;
    ScoreSelection selection = Info().View.Selection;
    // The columns are kept and just the frames change. The first marker becomes the anchor even if
    // it is the later frame, and the selection then runs backwards.
    selection.AnchorFrame = a;
    selection.EndFrame = b;
    cmSetScoreSelection(selection);
}

// A digit with another held selects between their markers; by itself it goes to its marker.
void ScoreWnd::OnDigit(int digit)
{
    // The digit just pressed may itself be among the held ones, so it is passed over. The first
    // other digit held gives the anchor, and the new one gives the end.
    for (const int held : valueBox_->HeldDigits()) {
        if (held != digit)
            return cmFrameMarkerChord(held, digit);
    }
    // Scrolls to the marker's frame without making it current. A digit whose marker is not set
    // does nothing.
    if (const int frame = Info().Score.Header.Markers[digit]; frame != kNone)
        cmScrollToFrame(frame);
}

} // namespace movra
