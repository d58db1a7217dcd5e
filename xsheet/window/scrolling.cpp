// Scrolling moves what stays in view inside the page, and draws only what comes into it.
#include "xsheet/draw/page.h"
#include "xsheet/score_wnd.h"

#include "utility/feedback.h"

#include <QCursor>
#include <QScrollBar>

namespace movra {
namespace {

// Moves a band of the page by an offset, within the page.
void MovePageBand(QImage& page, const QRect& band, QPoint offset)
{
    // The band is copied out first because its old and new places overlap in the same image;
    // drawing straight from the page could read pixels already overwritten.
    const QImage moved = page.copy(band);
    QPainter painter(&page);
    painter.drawImage(band.topLeft() + offset, moved);
}

// Moves a first visible column or frame by up to n, as far as its bar allows, and answers how far.
int MoveFirst(QScrollBar& bar, int& first, int n)
{
    // The new first position is clamped and n becomes the distance really moved: from 5 with n 10
    // and a maximum of 8, n turns into 3. The inner max keeps the clamp's bounds in order should
    // the maximum be negative.
    n = std::clamp(first + n, 0, std::max(bar.maximum(), 0)) - first;
    first += n;
    // Signals are blocked so that setting the bar doesn't announce a move the caller is already
    // carrying out.
    const QSignalBlocker blocker(bar);
    bar.setValue(first);
    return n;
}

} // namespace

void ScoreWnd::cmSetScoreScrollRanges()
{
    ScoreWndInfo& sheet = Info();
    const ScoreClient client = Client();
    const QPoint position =
        UpdateMDIChildScrollBars({sheet.View.FirstColumn, sheet.View.FirstFrame},
                                 {cmCountColumns(sheet.Score), sheet.Score.Header.FrameCount},
                                 {client.VisibleColumns(), client.VisibleRows()});
    // The bars may settle on another position than the view asked for. The view then follows them,
    // and the whole page is redrawn since its first column or frame has changed.
    if (position != QPoint(sheet.View.FirstColumn, sheet.View.FirstFrame)) {
        sheet.View.FirstColumn = position.x();
        sheet.View.FirstFrame = position.y();
        cmRedrawScore(kPageAll);
    }
}

// Pulls the view back so that no more empty space shows past the end than needed: 100 frames with
// 30 visible rows allow 70 as the first frame, and a sheet shorter than the window allows only 0.
// The scroll bars are left alone. With redraw false the view may still change, so drawing is then
// up to the caller.
void ScoreWnd::cmClampScoreScroll(bool redraw)
{
    ScoreWndInfo& sheet = Info();
    const ScoreClient client = Client();
    const int columnCount = cmCountColumns(sheet.Score);
    const int frameCount = sheet.Score.Header.FrameCount;
    const int lastColumn =
        std::max(columnCount - std::min(client.VisibleColumns(), columnCount), 0);
    const int lastFrame = std::max(frameCount - std::min(client.VisibleRows(), frameCount), 0);
    const ScoreView before = sheet.View;
    sheet.View.FirstColumn = std::clamp(sheet.View.FirstColumn, 0, lastColumn);
    sheet.View.FirstFrame = std::clamp(sheet.View.FirstFrame, 0, lastFrame);
    if (redraw && sheet.View != before) {
        cmRedrawScore(kPageAll);
        update(client.cmGetScoreClientRect());
    }
}

void ScoreWnd::cmScrollScore(int n, Qt::Orientation orientation)
{
    if (orientation == Qt::Horizontal)
        cmScrollScoreHorz(n);
    else
        cmScrollScoreVert(n);
}

void ScoreWnd::OnScroll(Qt::Orientation orientation, int position)
{
    const ScoreView& view = Info().View;
    // The bar reports an absolute position while scrolling takes a distance, so a report of the
    // position already in view comes to 0 and draws nothing.
    cmScrollScore(position - (orientation == Qt::Horizontal ? view.FirstColumn : view.FirstFrame),
                  orientation);
}

void ScoreWnd::cmScrollScoreHorz(int n)
{
    ScoreWndInfo& sheet = Info();
    n = MoveFirst(*ScrollBar(Qt::Horizontal), sheet.View.FirstColumn, n);
    if (n == 0)
        return;
    // A move of a full page of columns or more leaves nothing to reuse.
    if (std::abs(n) >= kMaxVisibleColumns) {
        cmRedrawScore(kPageAll);
    } else {
        const int kept = kColumnWidth * (kMaxVisibleColumns - std::abs(n));
        // For n = 2 the band starts two columns in and moves left to LeftWidth; for n = -2 it
        // starts at LeftWidth and moves right. Either way two columns are left to draw anew, and
        // what lies left of LeftWidth stays put.
        const int from = layout_.LeftWidth + (n > 0 ? kColumnWidth * n : 0);
        MovePageBand(page_, {from, 0, kept, kPageHeight}, {-kColumnWidth * n, 0});
        Redraw([n](PagePainter& page) { page.cmRedrawExposedScore(n, Qt::Horizontal); });
    }
    const QRect cells = Client().cmGetScoreCellsRect();
    update(QRect(QPoint(layout_.LeftWidth, 1), cells.bottomRight() + QPoint(1, 1)));
    shownSelection_ = sheet.View.Selection;
}

void ScoreWnd::cmScrollScoreVert(int n)
{
    ScoreWndInfo& sheet = Info();
    n = MoveFirst(*ScrollBar(Qt::Vertical), sheet.View.FirstFrame, n);
    if (n == 0)
        return;
    // Only the rows are redrawn here, as the header doesn't depend on the first frame.
    if (std::abs(n) >= kMaxVisibleRows) {
        cmRedrawScore(kPageRows);
    } else {
        const int kept = kRowHeight * (kMaxVisibleRows - std::abs(n));
        const int from = kHeaderHeight + (n > 0 ? kRowHeight * n : 0);
        // The band spans the full page width, so whatever stands left of the cells travels with
        // its rows.
        MovePageBand(page_, {0, from, kPageWidth, kept}, {0, -kRowHeight * n});
        Redraw([n](PagePainter& page) { page.cmRedrawExposedScore(n, Qt::Vertical); });
    }
    const QRect client = Client().cmGetScoreClientRect();
    update(QRect(QPoint(0, kHeaderHeight), client.bottomRight() + QPoint(1, 1)));
    shownSelection_ = sheet.View.Selection;
}

bool ScoreWnd::cmScrollToFrame(int frame)
{
    const ScoreWndInfo& sheet = Info();
    if (!ScrollBar(Qt::Vertical)->isEnabled() || frame < 0 ||
        frame >= sheet.Score.Header.FrameCount)
        return false;
    // With 30 visible rows, frame 40 gives a first frame of 25. Near either end MoveFirst cuts the
    // distance short, and the frame shows off the middle. True therefore means the frame was
    // accepted, not that anything moved.
    const int middle = Client().VisibleRows() / 2;
    if (frame - sheet.View.FirstFrame != middle) {
        cmScrollScore(frame - middle - sheet.View.FirstFrame, Qt::Vertical);
        repaint();
    }
    return true;
}

} // namespace movra
