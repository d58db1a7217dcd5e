/*
 * Turns images into Qt pictures, either as a whole copy or drawn at another size through a
 * painter. Both ways lock the image while reading, find its channels with mvGetChannel and fill an
 * RGB32 picture row by row. Drawing builds only the part on the device, so a high zoom needs no
 * huge picture.
 */
#include "utility/window/convert.h"

#include <QPainter>

#include <vector>

namespace movra {

QImage mvwImageToDib(MemHandle image)
{
    const LockedImage source(image);
    if (!source || source.BytesPerPixel() == 0)
        return {};
    // Without memory this is a null QImage of height 0, so the loop is skipped and null returned.
    QImage copy(source.Width(), source.Height(), QImage::Format_RGB32);
    const int size = source.BytesPerPixel();
    for (int y = 0; y < copy.height(); ++y) {
        // The pointer starts at red and moves by whole pixels; green and blue must directly follow
        // red.
        const uint8_t* color = source.Row(y) + mvGetChannel(size).Red;
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x, color += size)
            row[x] = qRgb(color[0], color[1], color[2]);
    }
    return copy;
}

void mvImageDraw(QPainter& painter, const QRect& destination, MemHandle image, const QRect& source,
                 ImageDrawMode mode)
{
    const LockedImage from(image);
    const QRect shown =
        destination & QRect(0, 0, painter.device()->width(), painter.device()->height());
    if (!from || from.BytesPerPixel() == 0 || source.isEmpty() || shown.isEmpty() ||
        !QRect(0, 0, from.Width(), from.Height()).contains(source))
        return;
    // Each pixel of the destination shows the source pixel that its top left corner lies in.
    const auto sourceOf = [](int offset, int count, int over) {
        // Offset times count can exceed an int, hence the 64 bits. With 2 source pixels over 5,
        // offsets 0 to 2 give 0, and 3 and 4 give 1.
        return static_cast<int>(int64_t{offset} * count / over);
    };
    std::vector<int> columns(size_t(shown.width()));
    // Byte offsets are worked out once for all rows, and from the destination's own left edge, so
    // that clipping does not shift the picture.
    for (int x = 0; x < shown.width(); ++x)
        columns[size_t(x)] = (source.left() + sourceOf(shown.left() + x - destination.left(),
                                                       source.width(), destination.width())) *
                             from.BytesPerPixel();

    const ImageChannels channels = mvGetChannel(from.BytesPerPixel());
    QImage picture(shown.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return;
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* row =
            from.Row(source.top() + sourceOf(shown.top() + y - destination.top(), source.height(),
                                             destination.height()));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const uint8_t* pixel = row + columns[size_t(x)];
            // An image without alpha counts as opaque, so Alpha mode draws it white.
            const uint8_t alpha = channels.Alpha >= 0 ? pixel[channels.Alpha] : 255;
            out[x] = mode == ImageDrawMode::Alpha
                         ? qRgb(alpha, alpha, alpha)
                         : qRgb(pixel[channels.Red], pixel[channels.Green], pixel[channels.Blue]);
        }
    }
    painter.drawImage(shown.topLeft(), picture);
}

} // namespace movra
