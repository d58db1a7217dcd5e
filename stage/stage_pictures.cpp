/*
 * Paints the small button pictures with a QPainter from lines, rectangles and polygons.
 * GetStagePicture makes a transparent pixmap, sets a black pen and lets Draw choose the strokes
 * for the picture asked for; each call paints a new pixmap. The helpers for keys and frames change
 * the brush of the shared painter and leave it so, which makes the order of the calls within a
 * picture matter.
 */
#include "stage/stage_pictures.h"

#include <QPainter>

namespace movra {
namespace {

// A key on a frame: a diamond, filled for one that in-betweens on into the next run.
void DrawKey(QPainter& painter, QPoint centre, bool isFilled)
{
    const QPolygon diamond({centre + QPoint(0, -4), centre + QPoint(4, 0), centre + QPoint(0, 4),
                            centre + QPoint(-4, 0)});
    painter.setBrush(isFilled ? Qt::black : Qt::white);
    painter.drawPolygon(diamond);
}

void DrawFrames(QPainter& painter, int count)
{
    painter.setBrush(Qt::NoBrush);
    // Each frame lies 3 right of and 2 below the last. The third spans x 8 to 16, the pixmap's
    // last column, so a fourth would be cut off.
    for (int i = 0; i < count; ++i)
        painter.drawRect(2 + 3 * i, 2 + 2 * i, 8, 6);
}

void Draw(QPainter& painter, StagePicture picture)
{
    using enum StagePicture;
    switch (picture) {
    case Scale:
        painter.drawRect(2, 6, 6, 6);
        painter.drawRect(2, 2, 12, 10);
        painter.drawLine(8, 6, 12, 2);
        painter.drawLine(10, 2, 12, 2);
        painter.drawLine(12, 2, 12, 4);
        break;
    case Rotation:
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
        // runs from 30 to 330 degrees and leaves a gap at the right for the arrowhead.
        painter.drawArc(3, 2, 11, 11, 30 * 16, 300 * 16);
        painter.drawLine(13, 4, 13, 7);
        painter.drawLine(10, 7, 13, 7);
        break;
    case Center:
        painter.drawEllipse(4, 3, 8, 8);
        painter.drawLine(8, 1, 8, 13);
        painter.drawLine(2, 7, 14, 7);
        break;
    case Zoom:
        painter.drawEllipse(3, 2, 7, 7);
        painter.drawLine(9, 9, 13, 13);
        painter.drawLine(10, 9, 14, 13);
        break;
    case ContinuousKey:
        DrawKey(painter, {8, 7}, true);
        break;
    case NoncontinuousKey:
        DrawKey(painter, {8, 7}, false);
        painter.drawLine(8, 3, 8, 11);
        break;
    case UnsetKey:
        DrawKey(painter, {8, 7}, false);
        painter.drawLine(3, 12, 13, 2);
        break;
    case Inbetween:
        // The two diamonds span x 0 to 8 and 8 to 16, so their tips meet at the point drawn last.
        DrawKey(painter, {4, 7}, true);
        DrawKey(painter, {12, 7}, true);
        painter.drawPoint(8, 7);
        break;
    case Image:
        painter.drawRect(2, 2, 12, 10);
        // Set after the frame's rectangle, which thus stays hollow while the hills are filled.
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({{3, 11}, {7, 6}, {10, 9}, {11, 8}, {13, 11}}));
        break;
    case Outline:
        // A polyline does not close itself, so the first point is repeated at the end.
        painter.drawPolyline(
            QPolygon({{3, 11}, {4, 5}, {8, 2}, {12, 4}, {13, 9}, {9, 12}, {3, 11}}));
        break;
    case AllKeyframes:
        DrawFrames(painter, 2);
        DrawKey(painter, {12, 10}, true);
        break;
    case AllFrames:
        DrawFrames(painter, 3);
        break;
    case Path:
        painter.drawPolyline(QPolygon({{2, 12}, {5, 6}, {9, 9}, {14, 2}}));
        painter.drawRect(1, 11, 2, 2);
        painter.drawRect(13, 1, 2, 2);
        break;
    case PegbarView:
        painter.drawRect(3, 6, 10, 6);
        painter.drawLine(3, 6, 3, 3);
        painter.drawLine(3, 3, 13, 3);
        painter.drawLine(13, 3, 13, 6);
        break;
    }
}

} // namespace

QPixmap GetStagePicture(StagePicture picture)
{
    QPixmap pixmap(17, 15);
    // A new QPixmap has undefined contents, so it must be cleared before the strokes go on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    Draw(painter, picture);
    return pixmap;
}

} // namespace movra
