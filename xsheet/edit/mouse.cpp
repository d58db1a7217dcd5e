// What a click does, by where it lands: the header band's controls, a frame's row, or a cell, where
// a drag selects.
#include "xsheet/header/header_controls.h"
#include "xsheet/score_wnd.h"

#include "ui/hub.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace movra {
namespace {

bool Hits(const MvRect& rect, QPoint point)
{
    return ToQRect(rect).contains(point);
}

// The layout keeps one set of row rectangles, free of any column. dx moves them to the column
// asked about and kHeaderHeight puts them below the headings. A point that is in neither the mark
// nor the value part is a miss.
bool HitsRow(const ScoreLayout& layout, int row, QPoint point, int dx)
{
    return Hits(Moved(layout.CellMarkRects[row], dx, kHeaderHeight), point) ||
           Hits(Moved(layout.CellValueRects[row], dx, kHeaderHeight), point);
}

} // namespace

void ScoreWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        cmClickScore(event->position().toPoint(), false);
}

// Qt sends a double click after a normal press and release, so the single-click action has already
// run when this one starts.
void ScoreWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        cmClickScore(event->position().toPoint(), true);
}

// The first hit wins: the two buttons, then the heading controls from left to right, then the
// frames and cells.
void ScoreWnd::cmClickScore(QPoint point, bool isDouble)
{
    const ScoreClient client = Client();
    if (!client.cmGetScoreClientRect().contains(point))
        return;
    if (Hits(layout_.InputPanelButtonRect, point))
        return cmToggleInputPanel(*this);
    if (Hits(layout_.SoundFoldRect, point))
        return cmToggleSoundColumn(*this);

    const ScoreWndInfo& sheet = Info();
    // One more than VisibleColumns(), so that a column cut off at the right edge takes clicks too,
    // but never beyond the columns the page holds.
    const int visibleColumns = std::min(client.VisibleColumns() + 1, kMaxVisibleColumns);
    for (int c = 0; c < visibleColumns; ++c) {
        const auto column = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + c);
        // Columns follow one another without gaps, so the first missing one ends the search.
        if (!column)
            break;
        for (const HeaderControl control : kHeaderControls) {
            // There may be no rectangle for a control in this column, and then the next control is
            // tried.
            const auto rect = HeaderControlRect(layout_, *column, c, control);
            if (!rect || !Hits(*rect, point))
                continue;
            // The mouse may go on to drag an effect by its name.
            if (control == HeaderControl::Name && column->IsEffect())
                return cmClickEffectLayerName(*this, c, isDouble, point);
            return cmPressHeaderControl(*this, c, control, isDouble);
        }
    }
    ClickFrames(point, isDouble, visibleColumns);
}

// Only rows that hold frames, and columns that exist, take a click.
void ScoreWnd::ClickFrames(QPoint point, bool isDouble, int visibleColumns)
{
    const ScoreWndInfo& sheet = Info();
    // With 100 frames and FirstFrame at 60, 40 rows take clicks. The empty grid below them does
    // not.
    const int rows =
        std::min(sheet.Score.Header.FrameCount - sheet.View.FirstFrame, kMaxVisibleRows);
    for (int r = 0; r < rows; ++r) {
        if (HitsRow(layout_, r, point, 15))
            return cmClickFrameRow(r, isDouble);
    }
    for (int c = 0; c < visibleColumns; ++c) {
        const auto column = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + c);
        if (!column)
            break;
        for (int r = 0; r < rows; ++r) {
            if (!HitsRow(layout_, r, point, layout_.ColumnLeft(c) + 3))
                continue;
            // A single press selects and starts a drag. By the time of a double click that press
            // has set the selection, so the second press just opens the settings, or beeps where
            // the column is not a main one.
            if (!isDouble)
                return cmDragSelectScore(
                    c, r, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
            if (column->Kind == TrackKind::Main)
                PostCommand(Command::ParameterSettings);
            else
                mvMessageBeep();
            return;
        }
    }
}

// The frame is made current before the command is posted, so that the command finds the clicked
// frame. Rendering is asked for only while a Composite window is open.
void ScoreWnd::cmClickFrameRow(int row, bool isDouble)
{
    cmSetCurrentFrame(Info().View.FirstFrame + row);
    if (isDouble && FindTopMDIChild(MDIChildKind::Composite))
        PostCommand(Command::RenderCurrentFrame);
}

void ScoreWnd::cmClickColumnName(int column, bool isDouble)
{
    const ScoreWndInfo& sheet = Info();
    const auto shown = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + column);
    if (!shown || shown->Kind != TrackKind::Main)
        return;
    // The numbering of CurrentColumn: 0 for the camera, layer index plus one for the rest.
    cmSetCurrentLayer(shown->IsCamera() ? 0 : shown->Layer + 1);
    // A double click also selects the track from its first frame to its last, 0 to 23 in a sheet
    // of 24.
    if (isDouble)
        cmSetScoreSelection(ScoreSelection::Of(*shown, 0, Info().Score.Header.FrameCount - 1));
}

// A press on a cell: the anchor goes there, unless Shift keeps it, and the drag goes on from it.
void ScoreWnd::cmDragSelectScore(int column, int row, bool keepsAnchor)
{
    const ScoreWndInfo& sheet = Info();
    if (!keepsAnchor) {
        // The result is dereferenced without a test, so the column must exist. ClickFrames has
        // made sure of that.
        const auto shown = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + column);
        const int frame = sheet.View.FirstFrame + row;
        cmSetScoreSelection(ScoreSelection::Of(*shown, frame, frame));
    }
    // Read back after the selection is set, so the anchor is the stored form. With Shift it is the
    // selection from before the press.
    dragAnchor_ = Info().View.Selection;
    // A point a little inside the pressed cell. With Shift this stretches the kept selection to
    // the cell at once, before the mouse moves.
    DragTo(QPoint(layout_.ColumnLeft(column) + 20, RowTop(row) + 5));
}

void ScoreWnd::mouseMoveEvent(QMouseEvent* event)
{
    // dragAnchor_ is set by a press on a cell alone, so drags that begin elsewhere select nothing.
    if (!dragAnchor_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for cmAutoScrollScore, which runs while the mouse may be standing still.
    dragPoint_ = event->position().toPoint();
    DragTo(dragPoint_);
    const bool isOutside = !Client().cmGetScoreCellsRect().contains(dragPoint_);
    // Starting a running timer would begin its wait again, and a mouse in steady motion would then
    // hold off the scrolling.
    if (isOutside && !autoScroll_.isActive())
        autoScroll_.start();
    else if (!isOutside)
        autoScroll_.stop();
}

void ScoreWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragAnchor_.reset();
    autoScroll_.stop();
}

// The selection runs from the anchor to the cell nearest a point, over columns of the anchor's
// kind; only main tracks reach across layers.
void ScoreWnd::DragTo(QPoint point)
{
    const ScoreWndInfo& sheet = Info();
    const QRect cells = Client().cmGetScoreCellsRect();
    if (cells.isEmpty())
        return;
    // At least 1, because std::clamp needs an upper bound that is not below its lower one.
    const int visibleColumns = std::max(Client().VisibleColumns(), 1);
    const int visibleRows = std::max(Client().VisibleRows(), 1);
    // Points outside the cells are pulled to the nearest visible column, and likewise for rows
    // below, so a drag that leaves the window goes on along its edge.
    const int c =
        std::clamp((point.x() - layout_.LeftWidth - 3) / kColumnWidth, 0, visibleColumns - 1);
    const int r = std::clamp((point.y() - kHeaderHeight) / kRowHeight, 0, visibleRows - 1);
    const auto column = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + c);
    const int frame = std::min(sheet.View.FirstFrame + r, sheet.Score.Header.FrameCount - 1);
    const ScoreSelection& anchor = *dragAnchor_;
    // Over a column of another owner or kind the selection stays as it last was.
    if (!column || column->Owner != anchor.Owner || column->Kind != anchor.Kind)
        return;
    const bool staysInColumn = anchor.Kind != TrackKind::Main || anchor.Owner != ColumnOwner::Layer;
    if (staysInColumn && *column != anchor.AnchorColumn())
        return;
    // Starts from the anchor and not from the current selection, so dragging back makes it
    // smaller. The end may come before the anchor.
    ScoreSelection selection = anchor;
    selection.EndLayer = column->Layer;
    selection.EndFrame = frame;
    cmSetScoreSelection(selection);
}

// While a drag is beyond the cells, the sheet scrolls towards it.
void ScoreWnd::cmAutoScrollScore()
{
    if (!dragAnchor_)
        return autoScroll_.stop();
    const QRect cells = Client().cmGetScoreCellsRect();
    // Each tick moves by at most one column and one row, however far away the mouse is.
    const int dx = dragPoint_.x() < cells.left() ? -1 : dragPoint_.x() > cells.right() ? 1 : 0;
    const int dy = dragPoint_.y() < cells.top() ? -1 : dragPoint_.y() > cells.bottom() ? 1 : 0;
    if (dx != 0 && ScrollBar(Qt::Horizontal)->isEnabled())
        cmScrollScore(dx, Qt::Horizontal);
    if (dy != 0 && ScrollBar(Qt::Vertical)->isEnabled())
        cmScrollScore(dy, Qt::Vertical);
    // The same point lies over another cell after the scroll, so the selection is worked out
    // again.
    DragTo(dragPoint_);
}

} // namespace movra
