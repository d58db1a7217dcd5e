// Between the system's own types and Qt's.
#pragma once

#include "utility/image/image.h"

#include <QImage>

class QPainter;

#include <string>
#include <string_view>

namespace movra {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// From 0x00BBGGRR, and back.
inline QColor ToQColor(uint32_t color)
{
    return {int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)};
}

inline uint32_t ToColorRef(const QColor& color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

inline QRect ToQRect(const MvRect& rect)
{
    return {rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top};
}

/// An opaque copy of an image's colours; null for what is no image of 24 or 32 bits, and when
/// memory has run out.
MV_EXPORT QImage mvwImageToDib(MemHandle image);

enum class ImageDrawMode { Colors, Alpha };

/// Draws part of an image of 24 or 32 bits stretched over a rectangle, pixel by pixel with no
/// smoothing, as its colours or as its alpha in grey. Only what lies on the painter's device is
/// drawn, and nothing for a source rectangle that is empty or reaches outside the image.
MV_EXPORT void mvImageDraw(QPainter& painter, const QRect& destination, MemHandle image,
                           const QRect& source, ImageDrawMode mode);

} // namespace movra
