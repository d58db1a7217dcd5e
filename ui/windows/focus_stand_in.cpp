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

bool FocusStandIn::TakesKey(const QKeyEvent& key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const bool isUpOrDown = key.key() == Qt::Key_Up || key.key() == Qt::Key_Down;
    return key.key() == Qt::Key_Left || key.key() == Qt::Key_Right ||
           (isUpOrDown && actions_.RowStep != 0);
}

void FocusStandIn::keyPressEvent(QKeyEvent* event)
{
    if (!TakesKey(*event))
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    const int step = key == Qt::Key_Up || key == Qt::Key_Down ? actions_.RowStep : 1;
    actions_.OnArrow(key == Qt::Key_Left || key == Qt::Key_Up ? -step : step);
    // What the step changed is drawn anew, and the frame with it.
    update();
}

void FocusStandIn::paintEvent(QPaintEvent* /*event*/)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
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
