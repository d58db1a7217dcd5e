/*
 * A button that paints the colour it refers to over its own face and opens the colour chooser when
 * clicked.
 */
#include "ui/drawing/color_swatch.h"

#include "resources/dialogs.h"
#include "ui/hub.h"
#include "utility/window/convert.h"

#include <QPainter>

namespace movra {

ColorSwatch::ColorSwatch(ColorRef& color, const char* name, QString title)
    : color_(color), title_(std::move(title))
{
    setObjectName(name);
    setAutoDefault(false);
    setFixedSize(62, 24);
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void ColorSwatch::Choose()
{
    if (mvwColorSelectDlgProc({this, GetFrameWindow()}, title_, color_, color_) != kDialogOk)
        return;
    // Writes through the reference into the caller's own colour. A chooser that was not confirmed
    // has returned before this and changes nothing.
    color_ = mv_g_cr;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(color_));
    // The outline is drawn one pixel beyond the rectangle's size, so 6 on the right and below
    // leaves the same margin of 5 as on the left and above.
    painter.drawRect(rect().adjusted(5, 5, -6, -6));
}

} // namespace movra
