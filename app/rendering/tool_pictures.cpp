/*
 * Paints the tool bar's pictures in code, with no image files. GetRenderToolPicture prepares a
 * transparent pixmap and a black pen, and one drawing function per motif fills it in. Those
 * functions rely on that pen for their outlines and set their own brushes. Later shapes cover
 * earlier ones, so the order of the calls is part of each picture.
 */
#include "app/rendering/tool_pictures.h"

#include <QPainter>

namespace movra {
namespace {

// The coordinates in the drawing functions are fixed pixels on this grid, so another size means
// drawing them anew.
constexpr QSize kPictureSize(20, 18);

enum class LensSign { Plus, Minus, One };

void DrawLens(QPainter& painter, LensSign sign)
{
    painter.setBrush(Qt::white);
    painter.drawEllipse(3, 2, 10, 10);
    // The thick pen is for the handle alone; the sign needs the thin one again.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(12, 11, 16, 15);
    painter.setPen(Qt::black);
    // The bars cross at (8, 7), the middle of the lens. Plus gets both, Minus the level one, and
    // One the upright one with a dot at its top left as the flag of the digit.
    if (sign != LensSign::One)
        painter.drawLine(6, 7, 10, 7);
    if (sign != LensSign::Minus)
        painter.drawLine(8, 5, 8, 9);
    if (sign == LensSign::One)
        painter.drawPoint(7, 6);
}

void DrawRender(QPainter& painter)
{
    // A clapperboard.
    painter.setBrush(Qt::white);
    painter.drawRect(3, 7, 14, 8);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({{3, 3}, {16, 1}, {17, 5}, {3, 6}}));
    // White stripes on the black clapper, each leaning one pixel to the left: the first runs from
    // (6, 2) to (5, 5). They come last, as the pen stays white.
    painter.setPen(Qt::white);
    for (int x : {6, 10, 14})
        painter.drawLine(x, 2, x - 1, 5);
}

void DrawChannels(QPainter& painter, bool isAlpha)
{
    if (isAlpha) {
        painter.setBrush(Qt::white);
        painter.drawRect(3, 3, 13, 11);
        painter.setBrush(Qt::black);
        // The black triangle fills the lower right half of the white box.
        painter.drawPolygon(QPolygon({{4, 14}, {16, 4}, {16, 14}}));
        return;
    }
    const struct {
        QPoint At;
        Qt::GlobalColor Color;
    } kSpots[] = {{{3, 2}, Qt::red}, {{8, 6}, Qt::green}, {{3, 8}, Qt::blue}};
    // The spots overlap, so green covers part of red, and blue part of both.
    for (const auto& spot : kSpots) {
        painter.setBrush(spot.Color);
        painter.drawEllipse(QRect(spot.At, QSize(8, 8)));
    }
}

void DrawDisk(QPainter& painter)
{
    painter.setBrush(Qt::darkBlue);
    painter.drawRect(3, 2, 13, 13);
    painter.setBrush(Qt::white);
    painter.drawRect(6, 2, 7, 5);
    // The label ends on the disk's lower edge, at 2 + 13 = 10 + 5 = 15.
    painter.setBrush(Qt::lightGray);
    painter.drawRect(5, 10, 9, 5);
}

void DrawClipboard(QPainter& painter)
{
    painter.setBrush(QColor(192, 128, 64));
    painter.drawRect(3, 2, 12, 14);
    painter.setBrush(Qt::white);
    painter.drawRect(5, 4, 8, 10);
    painter.setBrush(Qt::black);
    // The clip is drawn after the board, whose upper edge at 2 it straddles, from 1 to 3.
    painter.drawRect(7, 1, 4, 2);
    for (int y : {7, 9, 11})
        painter.drawLine(6, y, 11, y);
}

void DrawRecorder(QPainter& painter)
{
    painter.setBrush(Qt::white);
    painter.drawRect(2, 4, 15, 9);
    painter.setBrush(Qt::black);
    painter.drawEllipse(4, 6, 4, 4);
    painter.drawEllipse(11, 6, 4, 4);
    painter.setBrush(Qt::red);
    // The red lamp sits over the upper right corner of the case.
    painter.drawEllipse(15, 1, 3, 3);
}

} // namespace

QPixmap GetRenderToolPicture(RenderTool tool)
{
    QPixmap picture(kPictureSize);
    // A new pixmap's contents are undefined, so it has to be filled before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    switch (tool) {
    case RenderTool::Render:
        DrawRender(painter);
        break;
    case RenderTool::RGBView:
    case RenderTool::AlphaView:
        DrawChannels(painter, tool == RenderTool::AlphaView);
        break;
    case RenderTool::ZoomIn:
        DrawLens(painter, LensSign::Plus);
        break;
    case RenderTool::ZoomOut:
        DrawLens(painter, LensSign::Minus);
        break;
    case RenderTool::ZoomNormal:
        DrawLens(painter, LensSign::One);
        break;
    case RenderTool::SaveImage:
        DrawDisk(painter);
        break;
    case RenderTool::Clipboard:
        DrawClipboard(painter);
        break;
    case RenderTool::SendToDDR:
        DrawRecorder(painter);
        break;
    }
    return picture;
}

} // namespace movra
