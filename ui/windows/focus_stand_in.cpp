/*
 * Turns keys on a focused, mouse-transparent overlay into calls of the callbacks in its Actions.
 * TakesKey decides which keys count, and keyPressEvent dispatches just those, so the two must
 * agree on which callback serves which key. Painting draws only the focus frame, around a
 * rectangle that is asked for anew each time.
 */
#include "ui/windows/focus_stand_in.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace movra {

FocusStandIn::FocusStandIn(QWidget& window, const char* name, const QRect& geometry,
                           Actions actions)
    : QWidget(&window), actions_(std::move(actions))
{
    setObjectName(name);
    setGeometry(geometry);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    show();
}

namespace {

bool IsPress(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

bool FocusStandIn::TakesKey(const QKeyEvent& key) const
{
    // A press goes with Shift as a click does, which may then mean something more.
    const Qt::KeyboardModifiers ignored =
        IsPress(key) ? Qt::KeypadModifier | Qt::ShiftModifier : Qt::KeypadModifier;
    // Arrow keys of the keypad carry KeypadModifier, and would be refused if it counted.
    if ((key.modifiers() & ~ignored) != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        return bool(actions_.OnArrow);
    case Qt::Key_Up:
    case Qt::Key_Down:
        return (actions_.RowStep != 0 && actions_.OnArrow) || actions_.OnUpOrDown;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return actions_.PageStep != 0 && actions_.OnArrow;
    default:
        // OnEnter alone takes no key, since Enter too is accepted only where OnPress is set.
        return IsPress(key) && actions_.OnPress;
    }
}

void FocusStandIn::keyPressEvent(QKeyEvent* event)
{
    // The dispatch below relies on this test: apart from OnEnter and OnUpOrDown, it calls its
    // callbacks unchecked, and an empty std::function throws.
    if (!TakesKey(*event))
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    // Page Down counts as back while Down counts as on. With a RowStep of 3 and a PageStep of 10,
    // Down gives 3, Up -3, Page Up 10 and Page Down -10.
    const bool isBack = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_PageDown;
    if (IsPress(*event) && key != Qt::Key_Space && actions_.OnEnter)
        actions_.OnEnter();
    else if (IsPress(*event))
        actions_.OnPress();
    else if ((key == Qt::Key_Up || key == Qt::Key_Down) && actions_.OnUpOrDown)
        actions_.OnUpOrDown(isBack ? -1 : 1);
    else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        actions_.OnArrow(isBack ? -actions_.PageStep : actions_.PageStep);
    else if (key == Qt::Key_Up || key == Qt::Key_Down)
        actions_.OnArrow(isBack ? -actions_.RowStep : actions_.RowStep);
    else
        actions_.OnArrow(isBack ? -1 : 1);
    // What the keys changed is drawn anew, and the frame with it.
    update();
}

void FocusStandIn::paintEvent(QPaintEvent* /*event*/)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // From the window's coordinates to this widget's own: with the widget at (10, 20), a frame at
    // (15, 25) is drawn at (5, 5).
    option.rect = actions_.Frame().translated(-pos());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void FocusStandIn::focusInEvent(QFocusEvent* /*event*/)
{
    update();
}

void FocusStandIn::focusOutEvent(QFocusEvent* /*event*/)
{
    update();
}

} // namespace movra
