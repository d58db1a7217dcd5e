// The X-sheet window: one open sheet, drawn as a grid of frames and columns, with the selection,
// the current frame and the value box. Commands reach the topmost one through cmGetScoreWindow.
#pragma once

#include "xsheet/draw/colors.h"
#include "xsheet/grid/layout.h"

#include "core/edit/score_window.h"
#include "ui/windows/mdi_child.h"

#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

class QLineEdit;

namespace movra {

class HeaderKeys;
class PagePainter;
class ValueBox;

class ScoreWnd final : public MDIChildWnd, public ScoreWindow {
public:
    ScoreWnd(ScoreData score, std::string path);
    ~ScoreWnd() override;

    ScoreWndInfo& Info() { return cmGetScoreWndInfo(*this); }
    const ScoreWndInfo& Info() const { return cmGetScoreWndInfo(*this); }
    const ScoreLayout& Layout() const { return layout_; }
    /// The client area's parts, as the window is now.
    ScoreClient Client() const;
    QLineEdit& ValueEdit();

    // The page. Each of these draws what changed and shows it.

    /// Draws parts of the page, as many as PagePart names.
    void cmRedrawScore(int parts);
    /// Draws single rows, columns or cells.
    void Redraw(const std::function<void(PagePainter& page)>& draw);
    /// After a change of shape: fits the window to the sheet, and draws it whole.
    void cmLayoutScore();
    /// The window shows at most so many columns and rows; `force` sets the width regardless.
    void cmFitScoreWindow(int columns, int rows, bool force);

    // Scrolling. The first visible column and frame are those of Info().View.

    void cmScrollScore(int n, Qt::Orientation orientation);
    /// Brings a frame to the middle row; false when it is no frame or all frames show.
    bool cmScrollToFrame(int frame);
    void cmClampScoreScroll(bool redraw);
    void cmSetScoreScrollRanges();

    // What is current and selected.

    void cmSetCurrentFrame(int frame);
    /// 0 for the camera, n for layer n - 1.
    void cmSetCurrentLayer(int column);
    void cmSetScoreSelection(ScoreSelection selection);
    void cmShowCellValue();
    /// A click on the name of visible column c, or a double click.
    void cmClickColumnName(int column, bool isDouble);
    void cmSelectAll();
    void cmSelectCopiedRange();
    void cmSetFrameMarker(int marker, bool set);
    void cmFrameMarkerChord(int markerA, int markerB);

    // As a ScoreWindow and as a document window.

    void RefreshValues() override;
    bool RefreshAll() override;
    void SetSelection(const ScoreSelection& selection) override;
    void GoToFrame(int frame) override;
    int CountVisibleFrames() const override;
    void ScrollFrames(int count) override;
    void Refresh(SheetChange change) override;
    void OnCommand(Command command) override;
    bool OnClose() override;

    /// The sheet's name has changed, or its file.
    void UpdateTitle();

private:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void OnOtherKey(const QKeyEvent& event) override;
    void OnScroll(Qt::Orientation orientation, int position) override;

    /// Keeps the frame's size to whole cells, from the edges that stay where they were.
    void SnapToWholeCells(QWidget& frame);
    void cmDrawFrameCounter(QPainter& painter) const;
    void cmDrawCurrentFrame(QPainter& painter, const QRect& area) const;
    void cmDrawSelection(QPainter& painter, const QRect& area) const;
    void cmInvertCell(QPainter& painter, int column, int row, bool isAnchor) const;
    void cmScrollScoreHorz(int n);
    void cmScrollScoreVert(int n);
    void cmClickScore(QPoint point, bool isDouble);
    void ClickFrames(QPoint point, bool isDouble, int visibleColumns);
    void cmClickFrameRow(int row, bool isDouble);
    void cmDragSelectScore(int column, int row, bool keepsAnchor);
    void DragTo(QPoint point);
    void cmAutoScrollScore();
    void cmMoveScoreCursor(int key);
    void cmExtendScoreSelection(int key);
    void OnDigit(int digit);
    /// Where the current frame and the selection show, of what is visible now.
    QRect FrameRowRect(int frame) const;
    QRect SelectionRect(const ScoreSelection& selection) const;
    /// Keeps the page's colours and layout in step with the sheet.
    void FollowSheet();

    ScoreLayout layout_;
    ScoreColors colors_;
    QImage page_;
    ValueBox* valueBox_;
    std::unique_ptr<HeaderKeys> headerKeys_;
    int shownFrame_ = 0;            ///< The frame whose highlight shows.
    ScoreSelection shownSelection_; ///< The selection that shows.
    std::optional<ScoreSelection> dragAnchor_;
    QPoint dragPoint_;
    QTimer autoScroll_;
    QRect frameGeometry_; ///< Of the frame, as it was last snapped.
    std::optional<QMargins> frameMargins_;
    bool isSnapping_ = false;

    friend class ValueBox;
};

/// The topmost X-sheet window, or null.
ScoreWnd* FindScoreWnd();

} // namespace movra
