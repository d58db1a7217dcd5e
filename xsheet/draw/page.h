// The page of an X-sheet window: everything but the inversions is drawn into it, part by part, and
// the window shows it. What is drawn is noted, so that only that is shown again.
#pragma once

#include "xsheet/draw/colors.h"
#include "xsheet/grid/layout.h"

#include "core/score/columns.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace movra {

/// The parts of the page that cmRedrawScore can draw.
enum PagePart : int {
    kPageBackground = 1,
    kPageInputButton = 2,
    kPageFrameColumn = 4,
    kPageSound = 8,
    kPageHeaders = 16,
    kPageCells = 32,
    kPageRows = kPageFrameColumn | kPageSound | kPageCells, ///< What a vertical scroll changes.
    kPageAll = 0xFF,
};

/// What the page shows: a sheet from its first visible column and frame.
struct PageSource {
    const ScoreData& Score;
    int FirstColumn = 0;
    int FirstFrame = 0;
    const ScoreLayout& Layout;
    const ScoreColors& Colors;
    bool IsInputPanelShown = false;
};

/// An image of kPageWidth x kPageHeight.
QImage MakeScorePage();

/// Draws into a page while it lives. Visible columns are counted from 0 to 14 and rows from 0 to
/// 71; those that the sheet does not fill show the empty grid.
class PagePainter {
public:
    PagePainter(QImage& page, const PageSource& source);

    void cmRedrawScore(int parts);

    void cmDrawFrameNumber(int row);
    void cmDrawSoundRow(int row);
    void cmDrawColumnHeader(int column);
    void cmDrawCell(int column, int row);
    void cmDrawColumnNames();
    void cmDrawEffectNames();
    void cmDrawMarker(int row, int index);
    void cmDrawInputPanelButton(int step);

    /// After the page has moved by n columns or rows, draws what came into view.
    void cmRedrawExposedScore(int n, Qt::Orientation orientation);

    /// Where the page has been drawn.
    const QRegion& Changed() const { return changed_; }

private:
    void cmDrawFrameColumn();
    void cmDrawSoundColumn();
    void cmDrawColumnHeaders();
    void cmDrawCells();
    void DrawHeaderOf(int column, const ScoreColumn& shown);
    void DrawCameraHeader(int column, const ScoreColumn& shown);
    void DrawEffectHeader(int column, const ScoreColumn& shown);
    void DrawLayerHeader(int column, const ScoreColumn& shown);
    void HeaderCell(const MvRect& rect, const QString& text);
    void ParameterCell(int column, const ScoreColumn& shown);
    void DrawCellOf(int x0, int y, const ScoreColumn& shown, int frame, bool isStrip);
    void DrawValueBoxFrame();
    void DrawEmptyGrid(int x);
    void Fill(const MvRect& rect, ColorRef color);
    void Line(QPoint from, QPoint to, ColorRef color);
    void Note(const QRect& rect) { changed_ += rect; }

    QPainter painter_;
    const PageSource& source_;
    const ScoreHeader& header_;
    std::array<std::optional<ScoreColumn>, kMaxVisibleColumns> columns_;
    QRegion changed_;
};

} // namespace movra
