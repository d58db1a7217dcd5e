// What several filters do to pixels.
#pragma once

#include "utility/image/image.h"

namespace movra {

/// Whether a filter can work on an image. One that could not be locked gives MVERR_OUT_OF_MEMORY,
/// and one that is not of 32 bits is refused with no code.
bool CanFilter(const LockedImage& image, int* err);

/// The box of the pixels of an image of 32 bits whose alpha is not 0, or (0, 0, 1, 1) when there
/// are none, grown by `margin` on every side, within the image.
MvRect GrowOpaqueBounds(const LockedImage& image, int margin);

struct Hsv {
    int Hue;        ///< Degrees, 0 to 359 from RgbToHsv.
    int Saturation; ///< 0 to 255.
    int Value;      ///< 0 to 255.
};

/// The hue, saturation and value of a pixel's colour; its alpha is ignored.
Hsv RgbToHsv(PixelValue pixel);

/// A colour with alpha 0. The saturation and value are held to 0..255, and a hue of 360 or more
/// counts as 359.
PixelValue HsvToRgb(const Hsv& hsv);

/// Brings a hue that a shift has moved beyond 0..360 back into it; 360 itself stays.
int WrapHue(int hue);

/// A pixel value's channels as a pixel in memory, and back.
inline PixelValue ToPixelValue(const Argb& pixel)
{
    return PixelValue(pixel.R) | PixelValue(pixel.G) << 8 | PixelValue(pixel.B) << 16 |
           PixelValue(pixel.A) << 24;
}

} // namespace movra
