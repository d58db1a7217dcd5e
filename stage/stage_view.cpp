// The Stage's view: the picture with what a drag draws over it, the box that tells where the
// cursor is on the stage, and the mouse and keys over the window.
#include "stage/stage_tools.h"
#include "stage/stage_window.h"
#include "ui/application.h"
#include "ui/drawing/primitives.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace movra {

// Paints the Stage window and turns mouse and key events into drags. A left press in the view may
// leave a StageDrag in drag_; until the release, moves and changes of Shift go to it. What it
// draws as feedback is XORed over a copy of the picture, so the stored image never holds any of
// it. A step that answers false drops the drag at once, but the mouse and keyboard stay grabbed
// until the button is released. A slider drag shares the same move and release events and is
// served first.
void StageWnd::cmDrawStageView(QPainter& painter, const QRect& area) const
{
    const QRect view = ViewRect();
    painter.fillRect(view.intersected(area), palette().color(QPalette::Dark));
    const LockedImage image(image_.Get());
    if (!image)
        return;
    // The QImage wraps the locked pixels without copying them, so it must not outlive the lock
    // above.
    const QImage whole(image.Row(0), image.Width(), image.Height(), image.Get()->RowBytes,
                       QImage::Format_RGB888);
    const QRect shown(Scroll(), view.size());
    if (!feedback_) {
        painter.drawImage(view.topLeft(), whole, shown);
        return;
    }
    QImage picture = whole.copy(shown).convertToFormat(QImage::Format_RGB32);
    QImage mask(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter drawing(&mask);
        // The feedback works in the picture's coordinates: scrolled by (100, 50), its point (130,
        // 70) lands at (30, 20) of the mask.
        drawing.translate(-Scroll());
        feedback_(drawing);
    }
    QPainter inverting(&picture);
    // Untouched mask pixels are zero and change nothing under XOR, while white inverts: FFFFFF
    // over 336699 gives CC9966.
    inverting.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    inverting.drawImage(0, 0, mask);
    inverting.end();
    painter.drawImage(view.topLeft(), picture);
}

void StageWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (event->rect().intersects(ViewRect()))
        cmDrawStageView(painter, event->rect());
    if (event->rect().intersects(cmGetStagePanelRect()))
        cmDrawStagePanel(painter);
    const QRect box = cmGetStagePositionRect();
    painter.fillRect(box, palette().color(QPalette::Button));
    if (!position_.isEmpty()) {
        // A text that is not empty always has both lines, as cmDrawStagePosition builds it, so
        // parts[1] exists.
        const QStringList parts = position_.split('\n');
        cmDrawTextClipped(painter, {2, box.top() + 2, 59}, parts[0], GetControlFont());
        cmDrawTextClipped(painter, {61, box.top() + 2, 120}, parts[1], GetControlFont());
    }
}

void StageWnd::cmDrawStagePosition(std::optional<QPoint> at)
{
    QString text;
    if (at && ViewRect().contains(*at)) {
        // The view begins 142 below the window's top. With a scroll of (10, 20), a cursor at (50,
        // 200) is over the picture's point (60, 78).
        const MvPoint stage = ImageToStagePoint(
            {Scroll().x() + at->x(), Scroll().y() + at->y() - kStagePanelHeight}, Mapping());
        text = QString("X : %1\nY : %2").arg(stage.X).arg(stage.Y);
    }
    if (std::exchange(position_, text) != text)
        update(cmGetStagePositionRect());
}

void StageWnd::focusInEvent(QFocusEvent* /*event*/)
{
    // A click on the view or the panel leaves the keyboard where it was, for the next value.
    if (cmGetScoreWindow())
        cmFocusStageField(focused_);
}

void StageWnd::leaveEvent(QEvent* /*event*/)
{
    cmDrawStagePosition(std::nullopt);
}

void StageWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        cmClickStageContent(event->position().toPoint(), event->modifiers());
}

void StageWnd::cmClickStageContent(QPoint at, Qt::KeyboardModifiers keys)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    if (cmGetStagePanelRect().contains(at))
        return FailOnlyThisEvent(kEventFailure, [&] { cmStageControlContent(at); });
    if (ViewRect().contains(at))
        drag_ = cmStageViewContent(*this, *window, at, keys);
    // Commands and keys wait until the drag is over; the drag itself hears Shift.
    if (drag_) {
        grabMouse();
        grabKeyboard();
    }
}

void StageWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    IfMemoryAllows([&] { cmDrawStagePosition(at); });
    if (slider_)
        MoveSliderDrag(at);
    else if (drag_ && !drag_->Move(at, event->modifiers()))
        drag_.reset();
}

void StageWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Let go whatever follows: a drag that failed on the way has left drag_ null with both still
    // grabbed.
    releaseMouse();
    releaseKeyboard();
    if (slider_) {
        EndSliderDrag();
    } else if (auto drag = std::move(drag_)) {
        drag->End(event->modifiers());
        SetFeedback({});
    }
}

void StageWnd::keyPressEvent(QKeyEvent* event)
{
    if (!drag_)
        return MDIChildWnd::keyPressEvent(event);
    keyReleaseEvent(event);
}

void StageWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (!drag_ || event->key() != Qt::Key_Shift || event->isAutoRepeat())
        return;
    Qt::KeyboardModifiers keys = event->modifiers();
    // The modifiers reported for the Shift key's own event cannot be relied on, so its press or
    // release decides; keyPressEvent hands presses on to here.
    keys.setFlag(Qt::ShiftModifier, event->type() == QEvent::KeyPress);
    if (!drag_->OnKeys(keys))
        drag_.reset();
}

} // namespace movra
