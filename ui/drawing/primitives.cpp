/*
 * Wraps QPainter calls so that lines, rectangles, polygons and text land on exact pixels, and
 * supplies the fonts for them. Both text functions go through DrawText, which cuts the text with
 * CutToFit and then aligns it. For an image behind a handle the text is first drawn into a
 * temporary QImage and then mixed in pixel by pixel. Apart from cmInvertRect, which restores the
 * composition mode, the functions leave the pens, brushes and fonts they set in the painter.
 */
#include "ui/drawing/primitives.h"

#include <QLineEdit>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace movra {
namespace {

// The start of a text that fits a width, less some more characters if it had to be cut.
QString CutToFit(QString text, const QFontMetrics& metrics, int width, int spare)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Cuts fall between graphemes, so a surrogate pair or a letter with its combining marks is
    // never split.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // Stops at the first boundary whose text is too wide. There is one, because the whole text did
    // not fit.
    while (characters.toNextBoundary() > 0 &&
           metrics.horizontalAdvance(text, int(characters.position())) <= width) {
    }
    // The first step back reaches the longest start that fits, the others drop the spare
    // characters. If three characters fit, the walk stops at 4; a spare of 0 keeps 3, a spare of 1
    // keeps 2.
    for (int i = 0; i <= spare; ++i)
        characters.toPreviousBoundary();
    // Stepping back past the start gives position -1, for which left() would return the whole text
    // instead of none.
    return text.left(std::max<qsizetype>(characters.position(), 0));
}

void DrawText(QPainter& painter, const TextSlot& slot, const QString& text, const QFont& font,
              const QColor& color, int spare)
{
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString kept = CutToFit(text, metrics, slot.Right - slot.Left, spare);
    const int room = slot.Right - slot.Left - metrics.horizontalAdvance(kept);
    // In a slot from 10 to 70, a text of 40 pixels leaves room for 20: it starts at 10, 30 or 20
    // for left, right and centre.
    const int indent = slot.Align == TextAlign::Left    ? 0
                       : slot.Align == TextAlign::Right ? room
                                                        : room / 2;
    // Qt takes the baseline here, while a slot gives the top of the line.
    painter.drawText(slot.Left + indent, slot.Top + metrics.ascent(), kept);
}

} // namespace

QFont GetControlFont()
{
    QFont font(QStringList({"Liberation Sans", "VL PGothic"}));
    // A size in pixels does not change with the screen's resolution, as one in points would.
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont GetControlEmphasisFont()
{
    QFont font = GetControlFont();
    font.setBold(true);
    return font;
}

void cmDrawLine(QPainter& painter, QPoint from, QPoint to, ColorRef color, int width)
{
    // Qt would paint a dot for a line of no length.
    if (from == to)
        return;
    painter.setPen(QPen(ToQColor(color), width));
    painter.drawLine(from, to);
}

void cmFillRect(QPainter& painter, const MvRect& rect, ColorRef color)
{
    // The extra pixel each way takes in the right and bottom edges: {5, 5, 5, 5} fills one pixel.
    // DrawTabStrip draws its lines this way.
    painter.fillRect(ToQRect(rect).adjusted(0, 0, 1, 1), ToQColor(color));
}

void cmInvertRect(QPainter& painter, const MvRect& rect)
{
    // The mode must be put back, or whatever is painted next would invert as well. Unlike
    // cmFillRect, this leaves out the right and bottom edges.
    const QPainter::CompositionMode before = painter.compositionMode();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(ToQRect(rect), Qt::black);
    painter.setCompositionMode(before);
}

void cmDrawRoundRect(QPainter& painter, const MvRect& rect, ColorRef pen, ColorRef fill,
                     QSize corner)
{
    painter.setPen(ToQColor(pen));
    painter.setBrush(ToQColor(fill));
    // Without antialiasing, a thin outline reaches one pixel past the rectangle's size, hence the
    // -1. Qt wants radii, so a corner of {4, 4} becomes 2 and 2.
    painter.drawRoundedRect(ToQRect(rect).adjusted(0, 0, -1, -1), corner.width() / 2.0,
                            corner.height() / 2.0);
}

void cmDrawPolygon(QPainter& painter, const QPolygon& points, ColorRef pen,
                   std::optional<ColorRef> fill)
{
    painter.setPen(ToQColor(pen));
    // The empty brush also clears one that an earlier call has left in the painter.
    painter.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush());
    painter.drawPolygon(points);
}

void cmDrawTextClipped(QPainter& painter, const TextSlot& slot, const QString& text,
                       const QFont& font, ColorRef color)
{
    DrawText(painter, slot, text, font, ToQColor(color), 1);
}

void cmDrawImageTextClipped(MemHandle image, const TextSlot& slot, const QString& text,
                            const QFont& font, ColorRef color)
{
    const LockedImage target(image);
    if (!target)
        return;
    // As wide as the target and one line high, so x is the same in both and row 0 here is row
    // slot.Top there.
    QImage coverage(target.Width(), QFontMetrics(font).height(),
                    QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter painter(&coverage);
    DrawText(painter, {slot.Left, 0, slot.Right, slot.Align}, text, font, Qt::black, 0);
    // Painting has to end before the pixels are read.
    painter.end();

    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x) {
            // The text's alpha is the weight of the colour, channel by channel: 0 keeps the pixel,
            // 255 replaces it. A colour channel of 200 over 100 with ink 51 gives (200 * 51 + 100
            // * 204) / 255 = 120.
            const uint32_t ink = qAlpha(coverage.pixel(x, y));
            const PixelValue under = mvImageGetPixel(target.Get(), x, slot.Top + y);
            PixelValue mixed = 0;
            for (int shift = 0; shift < 32; shift += 8)
                mixed |= (((color | MV_PIXEL_ALPHA) >> shift & 0xFF) * ink +
                          (under >> shift & 0xFF) * (255 - ink)) /
                             255
                         << shift;
            mvImagePutPixel(target.Get(), x, slot.Top + y, mixed);
        }
    }
}

void cmSetEditText(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    // Comes second, because setText drops any selection.
    edit.selectAll();
}

} // namespace movra
