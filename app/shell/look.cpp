/*
 * Sets the style, palette and icon of the whole application and paints the splash picture, all in
 * code and without image files. DrawEmblem works in a square of 100 units, so the icon and the
 * splash share it and differ only in the scale and offset that the caller gives the painter
 * beforehand. Sky likewise serves both as background, stretched to the height asked for. Both
 * functions that draw make pixmaps, so the QApplication must exist before they run.
 */
#include "app/shell/look.h"

#include "core/services.h"
#include "platform/module.h"
#include "ui/windows/mdi_child.h"
#include "utility/environment.h"
#include "utility/window/convert.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>

namespace movra {
namespace {

// Written without an alpha byte; QColor takes a plain QRgb as opaque, so the gradient and the
// brush below show them in full.
constexpr QRgb kNight = 0x28407A;
constexpr QRgb kDusk = 0x7C5A9E;
constexpr QRgb kGlow = 0xEE9A78;

class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        return metric == PM_ScrollBarExtent ? kScrollBarSize
                                            : QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        switch (hint) {
        case SH_Menu_AllowActiveAndDisabled: // A disabled item still has its help to show.
            return 1;
        // These are off whatever the base style or the desktop would answer.
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_ItemView_ActivateItemOnSingleClick:
        case SH_EtchDisabledText:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }
};

QPalette MakePalette()
{
    // Qt derives the roles that are not set below from this one button colour.
    QPalette colors(QColor(0xE4E4E4));
    colors.setColor(QPalette::Light, Qt::white);
    colors.setColor(QPalette::Midlight, 0xEEEEEE);
    colors.setColor(QPalette::Dark, 0x8A8A8A);
    colors.setColor(QPalette::Highlight, 0x3F5F9F);
    colors.setColor(QPalette::HighlightedText, Qt::white);
    // Naming a group limits the change to disabled widgets: their fields take the same grey that
    // the palette was built from.
    colors.setColor(QPalette::Disabled, QPalette::Base, 0xE4E4E4);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(QPalette::Disabled, role, 0x969696);
    return colors;
}

// Three cels that fan out from a pegbar, with a ball that bounces across them, in a square of 100.
void DrawEmblem(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const struct {
        double Degrees;
        int Opacity;
    } cels[] = {{-16, 80}, {-8, 140}, {0, 255}};
    for (const auto& cel : cels) {
        painter.save();
        // Moves the origin to the pivot at the pegs, so that each cel turns about the same point;
        // save and restore keep one cel's turn from adding to the next. The last, at 0 degrees,
        // covers x 22 to 90 and y 24 to 82.
        painter.translate(52, 88);
        painter.rotate(cel.Degrees);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 248, 236, cel.Opacity));
        painter.drawRoundedRect(QRectF(-30, -64, 68, 58), 4, 4);
        painter.restore();
    }
    // Needed again, since restore also brought back the caller's pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kNight));
    painter.drawEllipse(QPointF(56, 75), 2.6, 2.6);
    for (const double x : {30.0, 70.0})
        painter.drawRoundedRect(QRectF(x, 73, 12, 4), 2, 2);
    const struct {
        QPointF Center;
        int Opacity;
    } balls[] = {{{36, 57}, 70}, {{50, 42}, 140}, {{72, 42}, 255}};
    for (const auto& ball : balls) {
        painter.setBrush(QColor(217, 65, 58, ball.Opacity));
        painter.drawEllipse(ball.Center, 10, 10);
    }
}

// For the icon's height of 100 the dusk colour falls at y 65. The splash passes 260 + 80 = 340,
// which puts it at 221 and the glow below the picture's edge.
QBrush Sky(int height)
{
    QLinearGradient sky(0, 0, 0, height);
    sky.setStops({{0, kNight}, {0.65, kDusk}, {1, kGlow}});
    return sky;
}

QIcon DrawIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48, 128}) {
        QPixmap picture(side, side);
        // A new pixmap's contents are undefined, and the corners outside the rounded square are
        // not painted.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 100.0, side / 100.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Sky(100));
        painter.drawRoundedRect(0, 0, 100, 100, 16, 16);
        DrawEmblem(painter);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

void ApplyLook()
{
    QApplication::setApplicationName(ToQString(kProgramName));
    // The application takes ownership of the style.
    QApplication::setStyle(new Style);
    QApplication::setPalette(MakePalette());
    QApplication::setWindowIcon(DrawIcon());
}

QPixmap DrawSplashPicture()
{
    QPixmap picture(520, 260);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Sky(picture.height() + 80));
    const auto write = [&](int y, int size, QFont::Weight weight, const QString& text) {
        QFont font("Liberation Sans", -1, weight);
        font.setPixelSize(size);
        painter.setFont(font);
        painter.drawText(226, y, text);
    };
    painter.setPen(Qt::white);
    write(116, 46, QFont::Bold, ToQString(kProgramName));
    write(144, 16, QFont::Normal, "Compositing for cel animation");
    write(170, 13, QFont::Normal,
          "Version " + ToQString(mvwGetFileVersion(GetProgramPath()).value_or("")));
    // Comes after the text, whose positions are in unscaled pixels. The emblem's square then spans
    // x 22 to 202, left of the text at 226.
    painter.translate(22, 32);
    painter.scale(1.8, 1.8);
    DrawEmblem(painter);
    return picture;
}

} // namespace movra
