/*
 * Turns a row-by-row list of pixels into an image and back, with the image locked while its pixels
 * are touched.
 */
#include "tests/support/images.h"

namespace movra {

OwnedHandle MakeImage(int width, const Pixels& pixels, int bitCount)
{
    // The count must be a multiple of a width above 0: 6 pixels at width 3 make 2 rows, and pixel
    // 4 lands in column 1 of row 1.
    const int count = int(pixels.size());
    OwnedHandle image(mvImageCreate(width, count / width, bitCount, nullptr));
    const LockedImage locked(image.Get());
    for (int i = 0; i < count; ++i)
        mvImagePutPixel(locked.Get(), i % width, i / width, pixels[i]);
    return image;
}

Pixels PixelsOf(MemHandle image)
{
    Pixels pixels;
    // An image that cannot be locked gives an empty list.
    if (const LockedImage locked{image}) {
        for (int i = 0; i < locked.Width() * locked.Height(); ++i)
            pixels.push_back(mvImageGetPixel(locked.Get(), i % locked.Width(), i / locked.Width()));
    }
    return pixels;
}

} // namespace movra
