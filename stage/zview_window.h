// The Z-view: one row for each pegbar of the topmost X-sheet, with a slider that sets its depth,
// Position Z, at the current frame; above the rows a panel that can be folded away.
#pragma once

#include "core/entry/typed_values.h"
#include "stage/drag_math.h"
#include "ui/step_timer.h"
#include "ui/windows/mdi_child.h"

namespace movra {

class FlatButton;
class PanelEdit;

inline constexpr int kZViewWidth = 400;
inline constexpr int kZViewRowHeight = 30;

/// How high the panel is, open or folded.
constexpr int cmGetZViewPanelHeight(bool isReduced)
{
    return isReduced ? 15 : 74;
}

/// The rows that the window can have for a sheet's pegbars: 3 to 27.
int ZViewRowLimit(int tapCount);

class ZViewWnd final : public MDIChildWnd, public ZViewPanel {
public:
    explicit ZViewWnd(StepTimer& playback);

    /// The size of the client area for a number of rows.
    static QSize ClientSize(int rows);

    void Refresh(SheetChange change) override;

    bool IsFrameEditFocused() const override;
    bool IsZEditFocused() const override;

    /// Shows the in-between option and the playback as they are.
    void SyncButtons();

    /// Folds the panel away or opens it again; the rows keep their number.
    void cmToggleZViewReduce();
    /// The edit that has, or last had, the keyboard's focus: 0 Position Z, 1 the frame.
    void cmFocusZViewField(int field);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void OnScroll(Qt::Orientation orientation, int position) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int PanelHeight() const;
    int cmGetZViewVisibleRows() const;
    int FirstRow() const { return firstRow_; }
    void cmSetZViewScrollBar();
    /// Another sheet is on top, or the pegbars have changed: the limits, the title and the rows.
    void cmResetZViewWindow();
    /// The window holds from three rows to one for each pegbar.
    void cmGetZViewMinMaxInfo();
    void cmCreateZViewPanel();
    /// Gives the window the shape of the panel, open or folded, over panelRows_ rows.
    void ShowPanel();
    void OrderTab();
    void cmDrawZViewPanel(QPainter& painter, const ScoreData& score) const;
    void cmDrawZViewRows(QPainter& painter, const ScoreData& score) const;
    /// A row's track, whose top is at y; the current pegbar's line is thicker.
    static void cmDrawZViewSliderTrack(QPainter& painter, int y, bool isCurrent);
    /// The knob, in the pegbar's colour, over the track of the row whose slider begins at y.
    static void cmDrawZViewSliderKnob(QPainter& painter, int x, int y, ColorRef color);
    void cmUpdateZViewValues();
    /// The focused edit shows its value again; what was typed there and not entered goes.
    void cmRefreshZViewField();
    void cmSetZViewTitle(const ScoreData& score);
    void cmZViewViewContent(QPoint at);
    /// Begins to slide a pegbar's knob, where the sheet can be edited.
    bool StartSlide(int tap);
    /// Ends it, as a release of the mouse does, with in-betweening and the undo copy.
    void EndSlide();
    /// Ends it with the sheet as it was at the press, and says that memory ran out.
    void FailSlide() noexcept;
    void MakeDepthKeys();
    /// The pegbar whose depth the keys set: the current one until Up or Down chooses another.
    int KeyTap() const;
    void ChooseKeyTap(int step);
    /// Slides the knob of KeyTap so many places of its track, a place being the least that a drag
    /// moves it.
    void StepDepth(int step);
    QRect DepthKeysFrame() const;
    void cmZViewControlContent(int id);
    void SetKey(KeyFlag key);
    void cmZViewSliderValue(int positionZ);
    FlatButton* Button(int id) const;

    StepTimer& playback_;
    int firstRow_ = 0;
    int panelRows_;
    std::optional<bool> shownReduced_; ///< Whether the window has the folded panel's shape.
    int focused_ = 0;
    std::vector<FlatButton*> buttons_;
    std::array<PanelEdit*, 2> edits_ = {};
    QWidget* depthKeys_ = nullptr;
    std::optional<int> keyTap_;
    struct Slide {
        int Tap;
        ZViewRange Range;
        SliderDragInfo Knob;
        ScoreData Before; ///< What a drag that fails puts back.
        bool WasModified;
        bool HasWritten = false;
    };
    std::optional<Slide> slide_;
};

/// Opens the Z-view where it was last. A failure leaves the pending error.
bool cmOpenZViewWindow(StepTimer& playback);

ZViewWnd* cmGetZViewWindow();

} // namespace movra
