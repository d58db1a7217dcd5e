// What the four kinds of document window share: scroll bars, paging keys, the wheel and the cursor.
#pragma once

#include "resources/pictures.h"
#include "ui/hub.h"

#include <QWidget>

#include <vector>

class QScrollBar;

namespace movra {

enum class MDIChildKind { Score = 1, Stage, Composite, ZView };

/// The width of a vertical scroll bar, and the height of a horizontal one.
inline constexpr int kScrollBarSize = 16;

/// The client area of a document window. An X-sheet's is also a ScoreWindow, and the Rendering
/// window's a CompositeView.
class MDIChildWnd : public QWidget, public SheetView {
public:
    MDIChildWnd(MDIChildKind kind, Qt::Orientations scrollBars);

    MDIChildKind GetMDIChildKind() const { return kind_; }

    /// Carries out one of the commands that belong to this kind of window. A failure leaves the
    /// pending error.
    virtual void OnCommand(Command /*command*/) {}

    /// The user wants the window gone; false keeps it.
    virtual bool OnClose() { return true; }

    /// Handles the paging keys, and offers any other to OnOtherKey.
    void OnKeyDown(const QKeyEvent& event);

    /// One notch, however far the wheel has turned.
    void OnMouseWheel(bool isForward);

    /// Shows the cursor that belongs to a point of the window, with those keys held.
    void SetCursor(QPoint point, Qt::KeyboardModifiers keys);

protected:
    /// Where the picture of a Stage or Rendering window is.
    virtual QRect ViewRect() const { return {}; }

    /// A scroll bar has moved, other than by UpdateMDIChildScrollBars.
    virtual void OnScroll(Qt::Orientation /*orientation*/, int /*position*/) {}

    virtual void OnOtherKey(const QKeyEvent& /*event*/) {}

    /// Null for a bar that the window does not have.
    QScrollBar* ScrollBar(Qt::Orientation orientation) const;

    /// Fits the bars to a content and the page of it that shows, and answers the position that they
    /// could take. A bar whose content fits is disabled.
    QPoint UpdateMDIChildScrollBars(QPoint position, QSize content, QSize page);

    /// Lays the bars along the bottom from `left`, and along the right from `top`.
    void PlaceMDIChildScrollBars(int left, int top);

    /// Gives the frame the window's own smallest and largest sizes, so that a drag of its edge
    /// keeps to them too. A frame outside them is fitted.
    void HoldFrameToLimits();

    /// Tab takes the focus round these controls in this order, past those that are hidden or
    /// disabled, and never out of the window.
    void SetTabRound(std::vector<QWidget*> controls) { tabRound_ = std::move(controls); }

    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    CursorId PickCursor(QPoint point, Qt::KeyboardModifiers keys) const;
    QScrollBar* EnabledBar(Qt::Orientation orientation) const;

    MDIChildKind kind_;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    QWidget* grip_;
    CursorId cursor_ = CursorId::Arrow;
    std::vector<QWidget*> tabRound_;
};

} // namespace movra
