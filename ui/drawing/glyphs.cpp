/*
 * Paints button pictures from small tables of points and makes flat buttons out of them. ShapeOf
 * gives a glyph's size, polygons and fill, and GetGlyphIcon paints them on a transparent pixmap.
 * MakeFlatButton turns finished pictures into strips with a pressed copy, fills in the button's
 * data and hands it to CreateFlatButton, which wraps the click handler before the control is made.
 */
#include "ui/drawing/glyphs.h"

#include "ui/application.h"
#include "ui/drawing/primitives.h"
#include "ui/hub.h"

#include <QPainter>

namespace movra {
namespace {

struct GlyphShape {
    QSize Size;
    std::vector<QPolygon> Polygons;
    Qt::GlobalColor Fill = Qt::black;
};

// The right and the bottom edge lie outside it.
QPolygon Box(int left, int top, int right, int bottom)
{
    return QPolygon(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

GlyphShape ShapeOf(Glyph glyph)
{
    using P = QPolygon;
    // There is no default label, so a compiler that warns of unhandled enumerators can name a
    // missing one. Move leaves the switch for the return below it.
    switch (glyph) {
    case Glyph::PrevArrow:
        return {{17, 15}, {P({{5, 7}, {10, 2}, {10, 12}})}};
    case Glyph::NextArrow:
        // The previous arrow mirrored in a width of 17, x becoming 16 - x: the tip goes from 5 to
        // 11, the back from 10 to 6.
        return {{17, 15}, {P({{6, 2}, {11, 7}, {6, 12}})}};
    case Glyph::Collapse:
        return {{12, 12}, {P({{1, 4}, {9, 4}, {5, 8}})}};
    case Glyph::Expand:
        return {{12, 12}, {P({{1, 6}, {9, 6}, {5, 2}})}};
    case Glyph::Play:
        return {{45, 17}, {P({{15, 4}, {16, 4}, {28, 8}, {16, 12}, {15, 12}})}};
    case Glyph::Stop:
        return {{45, 17}, {Box(17, 4, 26, 13)}};
    case Glyph::PrevFrame:
        return {{22, 15}, {P({{3, 7}, {12, 3}, {12, 11}}), Box(15, 3, 19, 12)}, Qt::white};
    case Glyph::NextFrame:
        return {{22, 15}, {P({{9, 3}, {18, 7}, {9, 11}}), Box(3, 3, 7, 12)}, Qt::white};
    case Glyph::FirstFrame:
        return {{13, 17},
                {P({{2, 9}, {6, 5}, {10, 9}, {8, 9}, {8, 13}, {4, 13}, {4, 9}}), Box(2, 2, 11, 4)}};
    case Glyph::LastFrame:
        return {
            {13, 17},
            {P({{2, 7}, {4, 7}, {4, 3}, {8, 3}, {8, 7}, {10, 7}, {6, 11}}), Box(2, 13, 11, 15)}};
    case Glyph::Move:
        break;
    }
    return {{17, 15},
            {Box(3, 7, 14, 8), Box(8, 2, 9, 13), P({{2, 7}, {4, 5}, {4, 9}}),
             P({{14, 7}, {12, 5}, {12, 9}}), P({{8, 1}, {6, 3}, {10, 3}}),
             P({{8, 13}, {6, 11}, {10, 11}})}};
}

} // namespace

QPixmap GetGlyphIcon(Glyph glyph)
{
    const GlyphShape shape = ShapeOf(glyph);
    QPixmap picture(shape.Size);
    // A new pixmap's pixels are undefined until they are filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The pen stays the painter's default black one, so a white glyph still has a black outline.
    painter.setBrush(shape.Fill);
    for (const QPolygon& polygon : shape.Polygons)
        painter.drawPolygon(polygon);
    return picture;
}

QPixmap MakeTextButtonPicture(QSize size, const QString& label)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    cmDrawRoundRect(painter, {0, 0, size.width(), size.height()}, 0x808080, 0xF0F0F0, {4, 4});
    cmDrawTextClipped(painter, {1, (size.height() - 12) / 2, size.width() - 1, TextAlign::Center},
                      label, GetControlFont());
    return picture;
}

QPixmap MakePressedGlyphStrip(const QPixmap& picture)
{
    QPixmap strip(2 * picture.width(), picture.height());
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.drawPixmap(0, 0, picture);
    // The shifted copy loses its last column and row at the strip's edge. A picture 17 wide gives
    // a strip of 34, with the copy at x = 18.
    painter.drawPixmap(picture.width() + 1, 1, picture);
    return strip;
}

FlatButton* MakeFlatButton(QWidget& parent, QPoint at, const std::vector<QPixmap>& pictures,
                           FlatButtonData data)
{
    // There must be at least one picture, and the first sets the size for the rest. The pressed
    // half of a strip begins one picture width in, hence the offset.
    data.Geometry = {at, pictures.front().size()};
    data.PressedOffset = data.Geometry.width();
    data.Icons = pictures;
    for (const QPixmap& picture : pictures)
        data.Bitmaps.push_back(MakePressedGlyphStrip(picture));
    // Replaces whatever the caller has put there, as happens to the geometry and the icons.
    data.OnTooltipPopped = ResetStatusBarText;
    return CreateFlatButton(parent, std::move(data));
}

FlatButton* CreateFlatButton(QWidget& parent, FlatButtonData data)
{
    // A button without a handler keeps its empty function; only one that is set gets wrapped.
    if (data.OnClick)
        data.OnClick = FailingAlone(std::move(data.OnClick));
    return mvwCreateFlatButton(parent, std::move(data));
}

} // namespace movra
