/*
 * Draws the cursors and small icons at run time instead of loading image files. For a cursor,
 * StrokesOf gives the shape as paths round the point (0, 0), and DrawCursor moves that point to
 * the hot spot and strokes the paths. mvwLoadCursor goes this way only for purposes that have no
 * desktop cursor in its list. The icons are painted straight into their pixmap.
 */
#include "resources/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace movra {
namespace {

// Shapes are laid out round the hot spot, which is the middle of this pixel.
constexpr int kCursorSide = 32;
// The shapes reach from -10 to 17 round the hot spot. With half the 3.6 pen that is 0.7 to 31.3 in
// the picture, just inside its 32 pixels, so a larger shape would be cut off.
constexpr int kHotSpot = 12;

QPolygonF Line(std::initializer_list<QPointF> points)
{
    return QList(points);
}

QPainterPath Lines(std::initializer_list<QPolygonF> lines)
{
    QPainterPath path;
    for (const QPolygonF& line : lines)
        path.addPolygon(line);
    return path;
}

QPainterPath Ring(double radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(), radius, radius);
    return path;
}

QPainterPath Minus()
{
    return Lines({Line({{-3, 0}, {3, 0}})});
}

// Arrows out from the hot spot, in some of the eight directions.
QPainterPath Arrows(std::initializer_list<int> degrees, double from = 0)
{
    // One arrow pointing right is turned to each angle. As y grows downwards, 90 points down and
    // 180 left. A `from` above 0 leaves the middle free, as Scale needs for its square.
    const QPainterPath arrow =
        Lines({Line({{from, 0}, {10, 0}}), Line({{7, -3}, {10, 0}, {7, 3}})});
    QPainterPath path;
    for (const int angle : degrees)
        path.addPath(QTransform().rotate(angle).map(arrow));
    return path;
}

std::vector<QPainterPath> StrokesOf(CursorId id)
{
    const QPainterPath lens = Ring(6.5);
    const QPainterPath handle = Lines({Line({{5, 5}, {11, 11}})});
    // The minus turned by a quarter; both together make a plus sign.
    const QPainterPath upright = QTransform().rotate(90).map(Minus());
    const QPainterPath pointer = Lines({Line({{7, 0}, {0, 0}, {0, 7}}), Line({{0, 0}, {6, 6}})});
    const QPainterPath column = Lines({QPolygonF(QRectF(7, 7, 10, 10))});
    QPainterPath turn;
    // Without this move the arc would begin with a line from the origin. Angles run anticlockwise
    // from the right, so the arc goes from 20 to 310 degrees and leaves a gap of 70, with the
    // arrow head at its start.
    turn.arcMoveTo(-8, -8, 16, 16, 20);
    turn.arcTo(-8, -8, 16, 16, 20, 290);
    turn.addPolygon(Line({{2, -3}, {8, -2}, {9, -8}}));

    switch (id) {
    case CursorId::ZoomIn:
        return {lens, handle, Minus(), upright};
    case CursorId::ZoomOut:
        return {lens, handle, Minus()};
    case CursorId::Delete:
        return {Lines({Line({{-6, -5}, {6, -5}}), Line({{-2, -7}, {2, -7}}),
                       Line({{-5, -5}, {-4, 8}, {4, 8}, {5, -5}}), Line({{0, -1}, {0, 4}})})};
    case CursorId::MoveColumn:
        return {pointer, column};
    case CursorId::CopyColumn:
        return {pointer, column, Minus().translated(12, 12), upright.translated(12, 12)};
    case CursorId::Scale:
        return {Arrows({135, 315}, 3), Lines({QPolygonF(QRectF(-2, -2, 4, 4))})};
    case CursorId::Position:
        return {Arrows({0, 90, 180, 270})};
    case CursorId::Rotation:
        return {turn};
    case CursorId::Rotating:
        return {turn, Ring(1)};
    case CursorId::Center:
        return {Ring(6), Lines({Line({{-10, 0}, {10, 0}}), Line({{0, -10}, {0, 10}})})};
    // A lens without a sign, which is what ZoomLimit gets.
    default:
        return {lens, handle};
    }
}

QPixmap DrawCursor(CursorId id)
{
    QPixmap picture(kCursorSide, kCursorSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half puts the origin in the middle of pixel 12, not on its corner.
    painter.translate(kHotSpot + 0.5, kHotSpot + 0.5);
    const std::vector<QPainterPath> strokes = StrokesOf(id);
    // The white strokes are all drawn before the first black one, or the white of a later path
    // would cover the black of an earlier one. The widths leave a white rim of (3.6 - 1.4) / 2 =
    // 1.1 pixels on either side.
    for (const QPen& pen : {QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                            QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)}) {
        for (const QPainterPath& stroke : strokes)
            painter.strokePath(stroke, pen);
    }
    return picture;
}

} // namespace

QCursor mvwLoadCursor(CursorId id)
{
    // Where the desktop has a cursor for the purpose, the user knows that one.
    switch (id) {
    case CursorId::Arrow:
        return Qt::ArrowCursor;
    case CursorId::Refused:
        return Qt::ForbiddenCursor;
    case CursorId::Hand:
        return Qt::OpenHandCursor;
    case CursorId::Link:
        return Qt::PointingHandCursor;
    default:
        return QCursor(DrawCursor(id), kHotSpot, kHotSpot);
    }
}

QPixmap mvwLoadIcon(IconId id)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setBrush(Qt::white);
    // The outline adds a pixel to each measure: the frame covers 16 x 12 pixels.
    painter.drawRect(0, 2, 15, 11);
    if (id == IconId::ImageSize) {
        painter.drawLine(3, 10, 12, 5);
        painter.drawPolyline(QPolygon({{3, 7}, {3, 10}, {6, 10}}));
        painter.drawPolyline(QPolygon({{9, 5}, {12, 5}, {12, 8}}));
    } else {
        int x = 2;
        // std::exchange hands out the old x and moves on, so the bars start at 2, 6 and 10 and
        // touch each other.
        for (const QRgb color : {0xD9413AU, 0x4CA154U, 0x3A62C8U})
            painter.fillRect(std::exchange(x, x + 4), 4, 4, 8, QColor(color));
    }
    return icon;
}

} // namespace movra
