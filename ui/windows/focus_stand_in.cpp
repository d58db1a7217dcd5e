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

bool FocusStandIn::TakesKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void FocusStandIn::keyPressEvent(QKeyEvent* event)
{
    if (!TakesKey(*event))
        return QWidget::keyPressEvent(event);
    actions_.OnArrow(event->key() == Qt::Key_Left ? -1 : 1);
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
