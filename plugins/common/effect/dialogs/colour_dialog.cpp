#include "plugins/common/effect/dialogs/colour_dialog.h"

#include "utility/window/convert.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>

#include <array>

namespace movra {
namespace {

// The property of the application that says the custom colours have been given their first
// values. The table itself is Qt's, so it outlives the plug-in, which is unloaded after each call.
constexpr const char* kCustomColoursSet = "movraEffectCustomColoursSet";

constexpr std::array<uint32_t, 16> kFirstCustomColours = {
    0x000000, 0x3F0000, 0x7F0000, 0xFF0000, 0x007F00, 0x00FF00, 0x7F7F00, 0xFFFF00,
    0x00007F, 0x0000FF, 0x7F007F, 0xFF00FF, 0x007F7F, 0x00FFFF, 0x7F7F7F, 0xFFFFFF};

void FillCustomColoursOnce()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application->property(kCustomColoursSet).toBool())
        return;
    for (int i = 0; i < int(kFirstCustomColours.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(kFirstCustomColours[i]));
    application->setProperty(kCustomColoursSet, true);
}

// The size of a well: 26 x 13 of the units that dialogs are measured in.
QSize WellSize(const QFontMetrics& metrics)
{
    return {26 * metrics.averageCharWidth() / 4, 13 * metrics.height() / 8};
}

} // namespace

bool ChooseEffectColor(QWidget* owner, uint32_t& color)
{
    FillCustomColoursOnce();
    const QColor chosen =
        QColorDialog::getColor(ToQColor(color), owner, {}, QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return false;
    color = ToColorRef(chosen);
    return true;
}

ColourWell::ColourWell(const char* name, uint32_t color) : color_(color)
{
    setObjectName(name);
    setFlat(true);
    setFixedSize(WellSize(fontMetrics()) + QSize(1, 1));
    connect(this, &QPushButton::clicked, [this] {
        if (ChooseEffectColor(window(), color_))
            window()->update();
    });
}

void ColourWell::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect well({0, 0}, WellSize(fontMetrics()));
    painter.fillRect(well, ToQColor(color_));
    painter.setPen(hasFocus() ? palette().highlight().color() : Qt::black);
    painter.drawRect(well);
}

} // namespace movra
