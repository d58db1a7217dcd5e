// The X-sheet's fixed pixel grid: a header band, a row for each frame, a column for each track,
// and on the left the frame markers, the frame numbers and the sound. The drawing paints into these
// rectangles and the mouse hits them, so both agree by construction.
#pragma once

#include "utility/window/convert.h"

#include <QRect>
#include <QSize>

#include <array>

namespace movra {

inline constexpr int kHeaderHeight = 100;
inline constexpr int kRowHeight = 15;
inline constexpr int kColumnWidth = 73;
inline constexpr int kMaxVisibleRows = 72;
inline constexpr int kMaxVisibleColumns = 15;
inline constexpr int kPageWidth = 1228;
inline constexpr int kPageHeight = kHeaderHeight + kMaxVisibleRows * kRowHeight;
inline constexpr int kLeftWidthWithoutSound = 97;
inline constexpr int kLeftWidthWithSound = 133;

/// The value box, over the frame numbers.
inline constexpr QRect kValueBoxRect(16, 15, 66, 14);

using RowRects = std::array<MvRect, kMaxVisibleRows>;
using ColumnRects = std::array<MvRect, kMaxVisibleColumns>;

/// Rectangles as (left, top, right, bottom), right and bottom excluded. The row tables of cells and
/// frame numbers are counted from (0, 0) and moved to their column when used.
struct ScoreLayout {
    int LeftWidth = kLeftWidthWithoutSound;
    ColumnRects NameRects;
    ColumnRects CelBankCellRects;
    ColumnRects PegbarCellRects;
    ColumnRects ParameterCellRects;
    RowRects FrameUnitRects;   ///< Moved by (15, 100).
    RowRects FrameNumberRects; ///< Moved by (15, 100).
    MvRect InputPanelButtonRect;
    ColumnRects LowerFoldRects;
    ColumnRects UpperFoldRects;
    ColumnRects EffectFoldRects;
    ColumnRects EnableRects;
    RowRects CellMarkRects;  ///< Moved by (L + 3 + 73c, 100).
    RowRects CellValueRects; ///< Moved by (L + 3 + 73c, 100).
    MvRect SoundFoldRect;
    RowRects SoundLeftRects;
    RowRects SoundRightRects;

    /// The left of visible column c.
    int ColumnLeft(int c) const { return LeftWidth + kColumnWidth * c; }
};

/// 133 with the sound column shown, else 97.
int cmGetScoreLeftWidth(bool soundShown);

ScoreLayout cmBuildScoreLayout(bool soundShown);

/// The top of visible row r.
constexpr int RowTop(int r)
{
    return kHeaderHeight + kRowHeight * r;
}

inline MvRect Moved(MvRect rect, int dx, int dy)
{
    return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

/// The parts of a window's client area, of a size, with its left width. Each is what the window
/// invalidates when the page changes there.
struct ScoreClient {
    QSize Size;
    int LeftWidth;

    /// Without the scroll bars.
    QRect cmGetScoreClientRect() const;

    /// The whole cells that fit, never fewer than none.
    int VisibleColumns() const;
    int VisibleRows() const;

    /// Below, left of the horizontal bar, with the frame counter; over the vertical bar.
    QRect BottomLeftCorner() const;
    QRect TopRightCorner() const;

    QRect cmGetHeaderCellRowsRect() const;
    QRect cmGetScoreCellsRect() const;
    QRect cmGetScoreRowsRect() const;
};

/// Client sizes that a sheet allows: at least two columns and four rows, at most what it has or
/// what the page holds.
struct ScoreSizeLimits {
    QSize Least;
    QSize Most;
};

ScoreSizeLimits cmGetScoreMinMaxInfo(int leftWidth, int columnCount, int frameCount);

/// The client size that shows a number of whole columns and rows.
QSize ScoreClientSize(int leftWidth, int columns, int rows);

} // namespace movra
