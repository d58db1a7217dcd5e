/*
 * Converts between the host's images, of 3 or 4 bytes a pixel, and movie frames, which carry alpha
 * first, and places frames on a time scale. Pictures handed out are views of pixels that an image
 * or a buffer owns, while a frame that comes back is copied into a new image.
 */
#include "plugins/common/movie_frames.h"

#include <algorithm>

namespace movra {

MoviePicture PictureWithAlpha(const LockedImage& image, std::vector<uint8_t>& buffer)
{
    // A 32-bit image has its own alpha, so its pixels are used in place and the buffer stays
    // untouched.
    if (image.BitCount() == 32)
        return PictureOf(image);
    const int width = image.Width();
    buffer.resize(size_t(width) * size_t(image.Height()) * 4);
    uint8_t* out = buffer.data();
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* in = image.Row(y);
        for (int x = 0; x < width; ++x, in += 3, out += 4) {
            // The three bytes and together to 255 only when each is 255: 255, 255, 254 gives 254,
            // so near-white stays opaque.
            out[0] = (in[0] & in[1] & in[2]) == 255 ? 0 : 255;
            std::copy_n(in, 3, out + 1);
        }
    }
    // The picture points into the buffer, which must outlive it and must not be resized meanwhile.
    return {buffer.data(), width * 4, 4};
}

MoviePicture PictureOf(const LockedImage& image)
{
    return {image.Row(0), image.Get()->RowBytes, image.BytesPerPixel()};
}

MemHandle ImageFromFrame(const std::vector<uint8_t>& argb, int width, int height, int bitCount,
                         int* err)
{
    OwnedHandle handle(mvImageCreate(width, height, bitCount, err));
    const LockedImage image(handle.Get());
    // A frame too short for the size is refused before a byte is read from it.
    if (!image || argb.size() < size_t(width) * size_t(height) * 4)
        return 0;
    const uint8_t* in = argb.data();
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image.Row(y);
        // For 24 bits the copy starts at the second byte, which drops the alpha.
        for (int x = 0; x < width; ++x, in += 4, out += image.BytesPerPixel())
            std::copy_n(in + (bitCount == 32 ? 0 : 1), image.BytesPerPixel(), out);
    }
    return handle.Release();
}

int64_t FrameTime(int64_t count, int framesPerSecond, int timeScale)
{
    const int64_t rate = std::max(framesPerSecond, 1);
    // Adding half the rate rounds to nearest: at 30 frames a second on a scale of 1000, frames 1,
    // 2 and 3 end at 33, 67 and 100.
    return (count * timeScale * 2 + rate) / (rate * 2);
}

} // namespace movra
