/*
 * Shows a sheet in an MDI child window and keeps the window's size, scrolling and highlights in
 * step with the sheet. Drawing has two stages: Redraw paints parts of the sheet into the kept
 * image page_ and asks for an update of what changed, and paintEvent copies from that image and
 * lays the current frame, the selection and the frame counter over the copy. Refresh picks the
 * work for each kind of change and repaints the old and the new place of the highlights.
 * FollowSheet sets layout_, on which measuring, fitting and drawing depend, so it has to run first
 * after a change of the sound column.
 */
#include "xsheet/score_wnd.h"

#include "xsheet/commands/routing.h"
#include "xsheet/draw/page.h"
#include "xsheet/file/score_files.h"
#include "xsheet/header/header_keys.h"
#include "xsheet/window/value_box.h"

#include "core/entry/selection_values.h"
#include "core/messages/string_table.h"
#include "core/values/value_text.h"
#include "ui/drawing/primitives.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"

#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QScopedValueRollback>

namespace movra {
namespace {

constexpr auto kAutoScrollInterval = std::chrono::milliseconds(50);

} // namespace

ScoreWnd::ScoreWnd(ScoreData score, std::string path)
    : MDIChildWnd(MDIChildKind::Score, Qt::Horizontal | Qt::Vertical),
      ScoreWindow(std::move(score), std::move(path)), page_(MakeScorePage()),
      valueBox_(new ValueBox(*this)), headerKeys_(std::make_unique<HeaderKeys>(*this))
{
    setObjectName("scoreWindow");
    // Qt does not clear the background first, so paintEvent has to cover the exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus given to the window goes to the value box, so typing reaches it.
    setFocusProxy(valueBox_);
    // Tab goes from the value box to the header's controls.
    std::vector<QWidget*> round = {valueBox_};
    std::ranges::copy(headerKeys_->TabRound(), std::back_inserter(round));
    SetTabRound(std::move(round));
    // What is highlighted at present; Refresh compares the sheet with these to find the old
    // places.
    shownFrame_ = Info().Score.Header.CurrentFrame;
    shownSelection_ = Info().View.Selection;
    autoScroll_.setInterval(kAutoScrollInterval);
    connect(&autoScroll_, &QTimer::timeout, this, [this] { cmAutoScrollScore(); });
    FollowSheet();
    UpdateTitle();
}

ScoreWnd::~ScoreWnd()
{
    // The next new sheet opens as large as the last one that was closed.
    ScoreWindowValues& next = Preferences().NewScore.Window;
    // At least 1, so that a window closed while too small to show a cell does not pass on a size
    // of 0.
    next.HViewLine = std::max(Client().VisibleColumns(), 1);
    next.VViewLine = std::max(Client().VisibleRows(), 1);
}

// Made anew at each call from the present size and layout; one kept across a layout change still
// describes the old state.
ScoreClient ScoreWnd::Client() const
{
    return {size(), layout_.LeftWidth};
}

QLineEdit& ScoreWnd::ValueEdit()
{
    return *valueBox_;
}

// Takes over the sheet's colours and its choice of the sound column but draws nothing;
// cmLayoutScore does that afterwards.
void ScoreWnd::FollowSheet()
{
    const ScoreData& score = Info().Score;
    colors_ = cmSetScoreColors(score.Header.SheetColor, colors_);
    layout_ = cmBuildScoreLayout(score.Sound.IsColumnShown);
}

void ScoreWnd::UpdateTitle()
{
    setWindowTitle(ToQString(Info().Score.Header.Name));
    // The MDI frame around the window carries a title of its own. There is none until the window
    // has been placed in one.
    if (QWidget* frame = parentWidget())
        frame->setWindowTitle(windowTitle());
}

// Runs the given drawing on the kept image, then repaints only the region that the painter reports
// as changed.
void ScoreWnd::Redraw(const std::function<void(PagePainter& page)>& draw)
{
    const ScoreWndInfo& sheet = Info();
    const PageSource source{sheet.Score, sheet.View.FirstColumn, sheet.View.FirstFrame, layout_,
                            colors_,     sheet.IsInputPanelShown};
    // Declared outside the block, so that the painter is finished with the page before the update
    // is asked for.
    QRegion changed;
    {
        PagePainter painter(page_, source);
        draw(painter);
        changed = painter.Changed();
    }
    update(changed);
}

void ScoreWnd::cmRedrawScore(int parts)
{
    Redraw([parts](PagePainter& page) { page.cmRedrawScore(parts); });
}

// The order matters: the new layout comes first because fitting, scrolling and drawing measure
// with it, and the page is drawn last, from the final scroll position.
void ScoreWnd::cmLayoutScore()
{
    FollowSheet();
    const ScoreClient client = Client();
    cmFitScoreWindow(client.VisibleColumns(), client.VisibleRows(), false);
    cmClampScoreScroll(false);
    cmSetScoreScrollRanges();
    cmRedrawScore(kPageAll);
    // Covers the whole window, including what paintEvent draws by itself, such as the frame
    // counter, which is not part of the page.
    update();
}

// With force the width is set to exactly the given columns, as far as the sheet and the limits
// allow; the rows are not used and the height changes only if it breaks a limit. Without force the
// window is resized only where it is wider than the wanted columns or where the counts exceed the
// sheet or the limits.
void ScoreWnd::cmFitScoreWindow(int columns, int rows, bool force)
{
    const ScoreData& score = Info().Score;
    const int columnCount = cmCountColumns(score);
    const int frameCount = score.Header.FrameCount;
    const ScoreSizeLimits limits = cmGetScoreMinMaxInfo(layout_.LeftWidth, columnCount, frameCount);
    QSize client = size();
    bool isSet = force;
    if (force) {
        client.setWidth(ScoreClientSize(layout_.LeftWidth,
                                        std::min({columns, columnCount, kMaxVisibleColumns}), 0)
                            .width());
    } else {
        const int wanted = ScoreClientSize(layout_.LeftWidth, columns, 0).width();
        if (client.width() > wanted || columns > columnCount || columns > kMaxVisibleColumns) {
            client.setWidth(std::min(wanted, limits.Most.width()));
            isSet = true;
        }
        if (rows > frameCount || rows > kMaxVisibleRows) {
            client.setHeight(limits.Most.height());
            isSet = true;
        }
    }
    QWidget* frame = parentWidget();
    // Before the window has a frame there is nothing to size.
    if (!frame)
        return;
    // Asked for once and then kept; SnapToWholeCells shares the value.
    if (!frameMargins_)
        frameMargins_ = GetMDIClientWindow()->FrameMargins();
    const QMargins margins = *frameMargins_;
    const auto framed = [&](QSize inside) { return inside.grownBy(margins).expandedTo({1, 1}); };
    // The limits are set before the resize because Qt holds a resize to those in force, and the
    // old maximum would cut a larger size. Bounding the least by the most keeps the minimum from
    // exceeding the maximum on a small sheet.
    frame->setMinimumSize(framed(limits.Least.boundedTo(limits.Most)));
    frame->setMaximumSize(framed(limits.Most));
    if (isSet)
        frame->resize(framed(client.boundedTo(limits.Most)));
}

bool ScoreWnd::event(QEvent* event)
{
    // The frame comes and goes with the parent, so the filter is installed on each new one.
    // Installing it again on the same frame does not make it run twice.
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return MDIChildWnd::event(event);
}

bool ScoreWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Setting the frame's geometry inside SnapToWholeCells sends these same events again;
    // isSnapping_ keeps that from recursing.
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move) && !isSnapping_)
        IfMemoryAllows([this] { SnapToWholeCells(*parentWidget()); });
    // The frame still handles its event itself.
    return false;
}

void ScoreWnd::SnapToWholeCells(QWidget& frame)
{
    // Stored before any return, so that a plain move is remembered too and the next comparison
    // starts from where the frame really was.
    const QRect before = std::exchange(frameGeometry_, frame.geometry());
    if (before.size() == frameGeometry_.size() || !GetMDIClientWindow())
        return;
    if (!frameMargins_)
        frameMargins_ = GetMDIClientWindow()->FrameMargins();
    const QMargins margins = *frameMargins_;
    const QSize inside = frame.size().shrunkBy(margins);
    // Takes off what is left of a started column or row. If columns were 80 pixels wide and 250
    // remained beside the fixed parts, 250 % 80 = 10 pixels would go, leaving three whole columns.
    const QSize whole(
        inside.width() - (inside.width() - layout_.LeftWidth - kScrollBarSize) % kColumnWidth,
        inside.height() - (inside.height() - kHeaderHeight - kScrollBarSize) % kRowHeight);
    if (whole == inside)
        return;
    QRect snapped = frameGeometry_;
    // setSize holds the top left corner, which suits a drag by the right or bottom edge. For a
    // drag by the left or top edge the tests below move the frame back against the opposite edge.
    snapped.setSize(whole.grownBy(margins));
    // The edges that the user holds still stay where they are.
    if (before.right() == frameGeometry_.right() && before.left() != frameGeometry_.left())
        snapped.moveRight(frameGeometry_.right());
    if (before.bottom() == frameGeometry_.bottom() && before.top() != frameGeometry_.top())
        snapped.moveBottom(frameGeometry_.bottom());
    const QScopedValueRollback guard(isSnapping_, true);
    frame.setGeometry(snapped);
    // Read back, since the frame's size limits may have changed what was asked for.
    frameGeometry_ = frame.geometry();
}

void ScoreWnd::resizeEvent(QResizeEvent* /*event*/)
{
    cmSetScoreScrollRanges();
    PlaceMDIChildScrollBars(layout_.LeftWidth + kColumnWidth, kHeaderHeight);
    // A larger window shows more cells, so a scroll position that was valid may now reach past the
    // end.
    cmClampScoreScroll(true);
}

void ScoreWnd::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect() & QRect(QPoint(0, 0), page_.size());
    // A copy, because inverting is its own reverse: done in page_ itself, the next paint would
    // switch the highlight off again.
    QImage shown = page_.copy(area);
    {
        QPainter inverting(&shown);
        // Lets the functions below go on using window coordinates, although the copy starts at the
        // area's corner.
        inverting.translate(-area.topLeft());
        cmDrawCurrentFrame(inverting, area);
        cmDrawSelection(inverting, area);
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), shown);
    cmDrawFrameCounter(painter);
    const int bottom = height() - kScrollBarSize;
    painter.fillRect(0, bottom, width(), 1, Qt::black);
}

// The current frame's number shows inverted.
void ScoreWnd::cmDrawCurrentFrame(QPainter& painter, const QRect& area) const
{
    // right() and bottom() are the last pixels inside, while the inverted rectangle ends one past
    // them: a row of 10 pixels from 0 has a right() of 9 and needs 10. A frame out of view gives
    // an empty rectangle, which does not intersect.
    if (const QRect row = FrameRowRect(Info().Score.Header.CurrentFrame); row.intersects(area))
        cmInvertRect(painter, {row.left(), row.top(), row.right() + 1, row.bottom() + 1});
}

// The selected cells of the area show inverted.
void ScoreWnd::cmDrawSelection(QPainter& painter, const QRect& area) const
{
    const ScoreWndInfo& sheet = Info();
    const ScoreSelection& selection = sheet.View.Selection;
    // Only cells within both the exposed area and the selection's bounds are visited.
    const QRect selected = SelectionRect(selection) & area;
    if (selected.isEmpty())
        return;
    // Turns pixels back into visible columns and rows. The rectangle is already clipped to the
    // cells, so the differences are not negative.
    const int firstColumn = (selected.left() - layout_.LeftWidth) / kColumnWidth;
    const int lastColumn = (selected.right() - layout_.LeftWidth) / kColumnWidth;
    const int firstRow = (selected.top() - kHeaderHeight) / kRowHeight;
    const int lastRow = (selected.bottom() - kHeaderHeight) / kRowHeight;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const auto column = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + c);
        if (!column)
            continue;
        for (int r = firstRow; r <= lastRow; ++r) {
            // The rectangle gives only the bounds; the flags decide cell by cell what is selected.
            const uint8_t flags = cmGetCellFlags(selection, *column, sheet.View.FirstFrame + r);
            if (flags & kCellIsSelected)
                cmInvertCell(painter, c, r, (flags & kCellIsAnchor) != 0);
        }
    }
}

// A selected cell shows inverted whole, its anchor as a frame two pixels wide.
void ScoreWnd::cmInvertCell(QPainter& painter, int column, int row, bool isAnchor) const
{
    const int x0 = layout_.ColumnLeft(column);
    const int y = RowTop(row);
    const MvRect mark = {x0 + 4, y + 1, x0 + 18, y + 15};
    const MvRect value = {x0 + 19, y + 1, x0 + 70, y + 15};
    cmInvertRect(painter, mark);
    cmInvertRect(painter, value);
    // Inverting the inner part again restores it and leaves the border. The mark's inner part runs
    // to its right edge and the value's starts at its left, so the two borders together form one
    // frame around the cell.
    if (isAnchor) {
        cmInvertRect(painter, {mark.Left + 2, mark.Top + 2, mark.Right, mark.Bottom - 2});
        cmInvertRect(painter, {value.Left, value.Top + 2, value.Right - 2, value.Bottom - 2});
    }
}

QRect ScoreWnd::FrameRowRect(int frame) const
{
    const int row = frame - Info().View.FirstFrame;
    // The + 1 lets in a last row that is only partly visible, and the maximum keeps the index
    // within the rows that can be shown.
    if (row < 0 || row >= std::min(Client().VisibleRows() + 1, kMaxVisibleRows))
        return {};
    const MvRect& number = layout_.FrameNumberRects[row];
    return QRect(number.Left + 15 + 1, number.Top + kHeaderHeight + 1,
                 number.Right - number.Left - 1, number.Bottom - number.Top - 1);
}

// Where the selection lies in the window, clipped to the cells. It is empty if it is scrolled out
// of view or if an end of it has no column.
QRect ScoreWnd::SelectionRect(const ScoreSelection& selection) const
{
    const ScoreWndInfo& sheet = Info();
    const auto first = cmLayerToColumn(sheet.Score, selection.Column(selection.FirstLayer()));
    const auto last = cmLayerToColumn(sheet.Score, selection.Column(selection.LastLayer()));
    if (!first || !last)
        return {};
    const int left = layout_.ColumnLeft(*first - sheet.View.FirstColumn);
    // The left edge of the column after the last. QRect takes its corner as the last pixel inside,
    // so 1 is subtracted below, as it is for the bottom row.
    const int right = layout_.ColumnLeft(*last - sheet.View.FirstColumn + 1);
    const int top = RowTop(selection.FirstFrame() - sheet.View.FirstFrame);
    const int bottom = RowTop(selection.LastFrame() - sheet.View.FirstFrame + 1);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & Client().cmGetScoreCellsRect();
}

void ScoreWnd::cmDrawFrameCounter(QPainter& painter) const
{
    const ScoreClient client = Client();
    const QRect bottomLeft = client.BottomLeftCorner();
    const QRect topRight = client.TopRightCorner();
    const QColor base = ToQColor(colors_.Base);
    painter.fillRect(bottomLeft.adjusted(0, 1, 1, 1), base);
    painter.fillRect(topRight.adjusted(1, 0, 1, 1), base);
    painter.fillRect(bottomLeft.left(), bottomLeft.top(), bottomLeft.width(), 1, Qt::black);
    painter.fillRect(topRight.left(), topRight.top(), 1, topRight.height(), Qt::black);

    const ScoreHeader& header = Info().Score.Header;
    const int top = bottomLeft.top() + 2;
    const int right = bottomLeft.right() + 1;
    // Frames are stored from 0 but shown from 1: frame 0 of 48 reads "1/48".
    cmDrawTextClipped(painter, {2, top, right},
                      QString("%1/%2 %3")
                          .arg(header.CurrentFrame + 1)
                          .arg(header.FrameCount)
                          .arg(mvLoadString(StringID::FrameCounter)),
                      GetControlFont());
    cmDrawTextClipped(painter, {layout_.LeftWidth, top, right},
                      QString(mvLoadString(StringID::UnitsLabel)) + UnitName(header.Unit),
                      GetControlFont());
}

void ScoreWnd::RefreshValues()
{
    // The other views are told only if this is the sheet that FindScoreWnd gives; any other sheet
    // refreshes its own window alone.
    if (FindScoreWnd() == this)
        RefreshViews(SheetChange::Values);
    else
        Refresh(SheetChange::Values);
}

bool ScoreWnd::RefreshAll()
{
    if (FindScoreWnd() == this)
        RefreshViews(SheetChange::Everything);
    else
        Refresh(SheetChange::Everything);
    return true;
}

void ScoreWnd::Refresh(SheetChange change)
{
    const ScoreWndInfo& sheet = Info();
    switch (change) {
    case SheetChange::Everything:
        cmLayoutScore();
        UpdateTitle();
        break;
    case SheetChange::Values:
        cmRedrawScore(kPageFrameColumn | kPageSound | kPageHeaders | kPageCells);
        break;
    // The page holds neither the current frame nor the selection as highlights, so moving them
    // needs no drawing into it, only the updates below.
    case SheetChange::Frame:
        break;
    }
    // What is current, and what is selected, may have changed with anything.
    const int oldFrame = std::exchange(shownFrame_, sheet.Score.Header.CurrentFrame);
    if (oldFrame != shownFrame_ || change != SheetChange::Frame) {
        // The old row has to lose its highlight and the new one to gain it; the corner shows the
        // number.
        update(FrameRowRect(oldFrame));
        update(FrameRowRect(shownFrame_));
        update(Client().BottomLeftCorner());
    }
    // The exchange gives the old selection for this update and stores the new one for the next.
    update(SelectionRect(std::exchange(shownSelection_, sheet.View.Selection)));
    update(SelectionRect(shownSelection_));
    if (change != SheetChange::Frame)
        cmShowCellValue();
}

void ScoreWnd::SetSelection(const ScoreSelection& selection)
{
    cmSetScoreSelection(selection);
}

void ScoreWnd::GoToFrame(int frame)
{
    cmScrollToFrame(frame);
    cmSetCurrentFrame(frame);
}

int ScoreWnd::CountVisibleFrames() const
{
    return Client().VisibleRows();
}

void ScoreWnd::ScrollFrames(int count)
{
    cmScrollScore(count, Qt::Vertical);
}

void ScoreWnd::cmShowCellValue()
{
    // When there is no value to show for the selection, the box is emptied, not left with the last
    // text.
    const auto value = cmGetSelectedValue(*this);
    valueBox_->SetText(value ? ValueToText(value->Value, value->Class, Info().Score.Header) : "");
}

void ScoreWnd::OnCommand(Command command)
{
    RouteSheetCommand(*this, command);
}

bool ScoreWnd::OnClose()
{
    // The question about saving is put only if the sheet may be closed at all.
    return cmMayCloseScore(*this) && cmAskToSaveScore(*this);
}

ScoreWnd* FindScoreWnd()
{
    // Null when there is no sheet window or it is not a ScoreWnd, so callers have to test it
    // before use.
    return dynamic_cast<ScoreWnd*>(cmGetScoreWindow());
}

} // namespace movra
