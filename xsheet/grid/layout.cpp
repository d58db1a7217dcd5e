/*
 * Computes the sheet's pixel geometry: the rectangles of its page, the parts of a client area and
 * the window sizes a sheet permits. cmBuildScoreLayout fills tables for the largest page, whatever
 * the window's size, while ScoreClient works out from the actual size how much of it shows.
 * ScoreClientSize goes the opposite way, from cell counts to pixels.
 */
#include "xsheet/grid/layout.h"

#include "ui/windows/mdi_child.h"

namespace movra {
namespace {

constexpr int kFrameColumnLeft = 15;
constexpr int kHeaderCellWidth = 68;
constexpr int kHeaderCellHeight = 14;
constexpr int kFoldSize = 8;

MvRect Sized(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

// Edges can cross in a window smaller than its header or scroll bars; the size is then 0 instead
// of negative.
QRect FromEdges(int left, int top, int right, int bottom)
{
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

} // namespace

int cmGetScoreLeftWidth(bool soundShown)
{
    return soundShown ? kLeftWidthWithSound : kLeftWidthWithoutSound;
}

ScoreLayout cmBuildScoreLayout(bool soundShown)
{
    ScoreLayout layout;
    const int left = layout.LeftWidth = cmGetScoreLeftWidth(soundShown);
    for (int r = 0; r < kMaxVisibleRows; ++r) {
        const int y = kRowHeight * r;
        // Cells and frame numbers start at y = 0, but the sound rectangles already include the
        // header: in row 2 a cell's top is 30 and the sound's is 130.
        layout.CellMarkRects[r] = {0, y, 15, y + kRowHeight};
        layout.CellValueRects[r] = {15, y, 67, y + kRowHeight};
        layout.FrameUnitRects[r] = {0, y, 23, y + kRowHeight};
        layout.FrameNumberRects[r] = {23, y, 67, y + kRowHeight};
        layout.SoundLeftRects[r] = {86, RowTop(r), 106, RowTop(r) + kRowHeight};
        layout.SoundRightRects[r] = {109, RowTop(r), 129, RowTop(r) + kRowHeight};
    }
    for (int c = 0; c < kMaxVisibleColumns; ++c) {
        const int x0 = left + kColumnWidth * c;
        layout.NameRects[c] = {x0, 1, x0 + kColumnWidth, 14};
        // The folds are measured from this box, and the effect fold from the upper one, so the
        // order matters. For column 1 without sound, x0 is 170, the box spans 202 to 212, and the
        // folds start at 191, 215 and 225.
        layout.EnableRects[c] = {x0 + 32, 15, x0 + 42, 25};
        layout.PegbarCellRects[c] = Sized(x0 + 3, 35, kHeaderCellWidth, kHeaderCellHeight);
        layout.CelBankCellRects[c] = Sized(x0 + 3, 51, kHeaderCellWidth, kHeaderCellHeight);
        layout.ParameterCellRects[c] = Sized(x0 + 3, 70, kHeaderCellWidth, kHeaderCellHeight);
        layout.LowerFoldRects[c] = Sized(layout.EnableRects[c].Left - 11, 23, kFoldSize, kFoldSize);
        layout.UpperFoldRects[c] = Sized(layout.EnableRects[c].Right + 3, 23, kFoldSize, kFoldSize);
        layout.EffectFoldRects[c] =
            Sized(layout.UpperFoldRects[c].Right + 2, 23, kFoldSize, kFoldSize);
    }
    const MvRect& parameter = layout.ParameterCellRects[0];
    layout.InputPanelButtonRect = {kFrameColumnLeft, parameter.Top,
                                   kFrameColumnLeft + parameter.Right - parameter.Left,
                                   parameter.Bottom};
    // Still unmoved, so this is 67 and the fold spans 87 to 95, just right of the numbers, which
    // end at 82 once moved.
    const int numbersRight = layout.FrameNumberRects[0].Right;
    layout.SoundFoldRect = {numbersRight + 20, layout.LowerFoldRects[0].Top, numbersRight + 28,
                            layout.LowerFoldRects[0].Bottom};
    return layout;
}

QRect ScoreClient::cmGetScoreClientRect() const
{
    return FromEdges(0, 0, Size.width() - kScrollBarSize, Size.height() - kScrollBarSize);
}

int ScoreClient::VisibleColumns() const
{
    // Partly visible columns do not count: with 97 at the left and a width of 400, 303 / 73 gives
    // 4. The result is not capped at kMaxVisibleColumns, so cap it before indexing a ScoreLayout
    // table.
    return std::max((cmGetScoreClientRect().width() - LeftWidth) / kColumnWidth, 0);
}

int ScoreClient::VisibleRows() const
{
    return std::max((cmGetScoreClientRect().height() - kHeaderHeight) / kRowHeight, 0);
}

QRect ScoreClient::BottomLeftCorner() const
{
    return FromEdges(0, Size.height() - kScrollBarSize, LeftWidth + kColumnWidth, Size.height());
}

QRect ScoreClient::TopRightCorner() const
{
    return FromEdges(Size.width() - kScrollBarSize, 0, Size.width(), kHeaderHeight);
}

QRect ScoreClient::cmGetHeaderCellRowsRect() const
{
    return FromEdges(LeftWidth + 3, 35, LeftWidth + 3 + VisibleColumns() * kColumnWidth, 84);
}

QRect ScoreClient::cmGetScoreCellsRect() const
{
    const QRect client = cmGetScoreClientRect();
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 for excluded edges.
    return FromEdges(LeftWidth, kHeaderHeight, client.right() + 1, client.bottom() + 1);
}

QRect ScoreClient::cmGetScoreRowsRect() const
{
    return FromEdges(0, kHeaderHeight, Size.width(), Size.height() - kScrollBarSize);
}

ScoreSizeLimits cmGetScoreMinMaxInfo(int leftWidth, int columnCount, int frameCount)
{
    // Ten columns and 24 frames without sound allow at most 827 by 460 pixels, plus the scroll
    // bars.
    return {{leftWidth + 2 * kColumnWidth + kScrollBarSize, RowTop(4) + kScrollBarSize},
            {std::min(columnCount * kColumnWidth + leftWidth, kPageWidth) + kScrollBarSize,
             std::min(RowTop(frameCount), kPageHeight) + kScrollBarSize}};
}

QSize ScoreClientSize(int leftWidth, int columns, int rows)
{
    return {leftWidth + kScrollBarSize + kColumnWidth * columns,
            kHeaderHeight + kScrollBarSize + kRowHeight * rows};
}

} // namespace movra
