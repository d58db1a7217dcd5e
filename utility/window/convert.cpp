#include "utility/window/convert.h"

namespace movra {

QImage mvwImageToDib(MemHandle image)
{
    const LockedImage source(image);
    if (!source || source.BytesPerPixel() == 0)
        return {};
    QImage copy(source.Width(), source.Height(), QImage::Format_RGB32);
    const int size = source.BytesPerPixel();
    for (int y = 0; y < copy.height(); ++y) {
        const uint8_t* color = source.Row(y) + mvGetChannel(size).Red;
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x, color += size)
            row[x] = qRgb(color[0], color[1], color[2]);
    }
    return copy;
}

} // namespace movra
