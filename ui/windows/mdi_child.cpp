/*
 * Implements the shared base of the document windows: it owns the optional scroll bars and the
 * size grip, and routes keys, the wheel and mouse moves. Derived windows fit and place the bars
 * through the protected methods, and hear of the user's scrolling through OnScroll. Whether a bar
 * is enabled is the shared state that matters: fitting sets it, and the paging keys and the wheel
 * obey it. The cursor follows from the window's kind, the held keys and the current tool or zoom.
 */
#include "ui/windows/mdi_child.h"

#include "core/edit/score_window.h"
#include "ui/application.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "ui/windows/zoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSizeGrip>

#include <algorithm>

namespace movra {
namespace {

CursorId ZoomCursor(int zoom, int least, int most, bool isZoomingOut)
{
    if (isZoomingOut)
        return zoom <= least ? CursorId::ZoomLimit : CursorId::ZoomOut;
    return zoom >= most ? CursorId::ZoomLimit : CursorId::ZoomIn;
}

// Answers the position after the bar has clamped it. A content of 500 with a page of 200 gives the
// range 0 to 300, so 350 comes back as 300. Without a bar the position comes back unchanged.
int FitBar(QScrollBar* bar, int position, int content, int page)
{
    if (!bar)
        return position;
    // Both setRange and setValue can emit valueChanged, which would call OnScroll in the midst of
    // the caller's own update.
    const QSignalBlocker blocker(bar);
    bar->setEnabled(content > page);
    // The range must be set before the value, which would otherwise be clamped to the old one. A
    // content smaller than the page gives 0 to 0.
    bar->setRange(0, std::max(content - page, 0));
    bar->setPageStep(page);
    bar->setValue(position);
    return bar->value();
}

} // namespace

MDIChildWnd::MDIChildWnd(MDIChildKind kind, Qt::Orientations scrollBars)
    : kind_(kind), grip_(new QSizeGrip(this))
{
    // Without tracking, moves arrive only while a button is down, and those are the ones for which
    // event() leaves the cursor alone.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The grip draws only its dots, and a window that paints itself leaves the corner unpainted.
    grip_->setAutoFillBackground(true);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        if (!scrollBars.testFlag(orientation))
            continue;
        auto* bar = new QScrollBar(orientation, this);
        bar->setObjectName(orientation == Qt::Horizontal ? "horizontalBar" : "verticalBar");
        bar->setCursor(Qt::ArrowCursor);
        connect(bar, &QScrollBar::valueChanged, this,
                [this, orientation](int position) { OnScroll(orientation, position); });
        (orientation == Qt::Horizontal ? horizontal_ : vertical_) = bar;
    }
}

QScrollBar* MDIChildWnd::ScrollBar(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? horizontal_ : vertical_;
}

QScrollBar* MDIChildWnd::EnabledBar(Qt::Orientation orientation) const
{
    QScrollBar* bar = ScrollBar(orientation);
    return bar && bar->isEnabled() ? bar : nullptr;
}

QPoint MDIChildWnd::UpdateMDIChildScrollBars(QPoint position, QSize content, QSize page)
{
    return {FitBar(horizontal_, position.x(), content.width(), page.width()),
            FitBar(vertical_, position.y(), content.height(), page.height())};
}

void MDIChildWnd::PlaceMDIChildScrollBars(int left, int top)
{
    // The bars stop short of this corner, which is left to the grip.
    const QPoint corner(width() - kScrollBarSize, height() - kScrollBarSize);
    if (horizontal_)
        horizontal_->setGeometry(left, corner.y(), corner.x() - left, kScrollBarSize);
    if (vertical_)
        vertical_->setGeometry(corner.x(), top, kScrollBarSize, corner.y() - top);
    grip_->setGeometry({corner, QSize(kScrollBarSize, kScrollBarSize)});
}

void MDIChildWnd::OnKeyDown(const QKeyEvent& event)
{
    static constexpr struct {
        Qt::Key Key;
        Qt::Orientation Bar;
        QScrollBar::SliderAction Action;
    } kPagingKeys[] = {{Qt::Key_PageUp, Qt::Vertical, QScrollBar::SliderPageStepSub},
                       {Qt::Key_PageDown, Qt::Vertical, QScrollBar::SliderPageStepAdd},
                       {Qt::Key_Home, Qt::Horizontal, QScrollBar::SliderToMinimum},
                       {Qt::Key_End, Qt::Horizontal, QScrollBar::SliderToMaximum}};
    for (const auto& paging : kPagingKeys) {
        if (paging.Key != event.key())
            continue;
        // A paging key is used up even when its bar is missing or disabled; OnOtherKey never sees
        // it.
        if (QScrollBar* bar = EnabledBar(paging.Bar))
            bar->triggerAction(paging.Action);
        return;
    }
    OnOtherKey(event);
}

void MDIChildWnd::OnMouseWheel(bool isForward)
{
    // These windows scroll by pixels, and the others by rows.
    const bool showsPicture = kind_ == MDIChildKind::Stage || kind_ == MDIChildKind::Composite;
    // With three lines set in the system, a notch moves a picture by 30 pixels and the other
    // windows by 3 units of their bar.
    const int lines = QApplication::wheelScrollLines() * (showsPicture ? 10 : 1);
    // The horizontal bar takes the wheel only when the vertical one cannot scroll.
    QScrollBar* bar = EnabledBar(Qt::Vertical) ? vertical_ : EnabledBar(Qt::Horizontal);
    if (bar)
        bar->setValue(bar->value() + (isForward ? -lines : lines));
}

CursorId MDIChildWnd::PickCursor(QPoint point, Qt::KeyboardModifiers keys) const
{
    const ScoreWindow* sheet = cmGetScoreWindow();
    // The default ViewRect is empty and contains no point, so a window that does not override it
    // keeps the arrow.
    if (!sheet || !ViewRect().contains(point))
        return CursorId::Arrow;
    // Ctrl is tested before Alt and before the tool, so it gives the hand in either kind of
    // picture.
    if (keys.testFlag(Qt::ControlModifier))
        return CursorId::Hand;
    const bool isAltHeld = keys.testFlag(Qt::AltModifier);
    if (kind_ == MDIChildKind::Composite)
        return ZoomCursor(cmGetScoreWndInfo(*sheet).RenderZoom, kMinRenderZoom, kMaxRenderZoom,
                          isAltHeld);

    const StageWindowState& stage = Preferences().Windows.Stage;
    switch (stage.Tool) {
    case StageTool::Position:
        return CursorId::Position;
    case StageTool::Scale:
        return CursorId::Scale;
    case StageTool::Rotation:
        return CursorId::Rotation;
    case StageTool::Center:
        return CursorId::Center;
    case StageTool::Zoom:
        break;
    }
    return ZoomCursor(stage.Zoom, kMinStageZoom, kMaxStageZoom, isAltHeld);
}

void MDIChildWnd::SetCursor(QPoint point, Qt::KeyboardModifiers keys)
{
    const CursorId picked = PickCursor(point, keys);
    // The cursor is loaded and set only when the choice differs from the last one, as this runs on
    // every mouse move without a button.
    if (std::exchange(cursor_, picked) != picked)
        setCursor(mvwLoadCursor(picked));
}

void MDIChildWnd::keyPressEvent(QKeyEvent* event)
{
    OnKeyDown(*event);
}

bool MDIChildWnd::event(QEvent* event)
{
    return HandleEventAlone(*event, [&] {
        // During a drag the cursor is the drag's own business.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
            const auto& mouse = *static_cast<QMouseEvent*>(event);
            if (mouse.buttons() == Qt::NoButton)
                SetCursor(mouse.position().toPoint(), mouse.modifiers());
        }
        return QWidget::event(event);
    });
}

bool MDIChildWnd::focusNextPrevChild(bool next)
{
    // Without a round of its own, the window keeps Qt's usual order.
    if (tabRound_.empty())
        return QWidget::focusNextPrevChild(next);
    const auto count = std::ssize(tabRound_);
    // When the focus is on none of the controls, this equals the count. Going back then starts at
    // the last control, and going on is set to -1 so that it starts at the first.
    auto at = std::ranges::find(tabRound_, QApplication::focusWidget()) - tabRound_.begin();
    if (at == count && next)
        at = -1;
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: back from
        // 0 among 3 gives -1, then 2. The last step returns to the starting control.
        QWidget* control = tabRound_[((at + (next ? step : -step)) % count + count) % count];
        if (control->isVisibleTo(this) && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    // Answering true even when no control could take the focus stops Qt from passing it on to the
    // parent.
    return true;
}

void MDIChildWnd::HoldFrameToLimits()
{
    QWidget* frame = parentWidget();
    MDIClientWnd* client = GetMDIClientWindow();
    if (!frame || !client)
        return;
    const QMargins margins = client->FrameMargins();
    const QSize most(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Grown by the margins, an unlimited maximum would exceed the largest size Qt accepts, so both
    // sizes are capped there.
    frame->setMinimumSize(minimumSize().grownBy(margins).boundedTo(most));
    frame->setMaximumSize(maximumSize().grownBy(margins).boundedTo(most));
}

} // namespace movra
