// Images. An image is one self-contained MemHandle, freed with mvFree. Every function is
// thread-safe, as long as no two threads write the same pixel.
//
// Rows run from the top down. A pixel of 32 bits is the bytes alpha, red, green, blue, and alpha 0
// is empty; one of 24 bits is red, green, blue. A mask has one bit a pixel, the highest bit first.
#pragma once

#include "utility/geometry.h"
#include "utility/memory.h"

/// A pixel as a number: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
typedef uint32_t PixelValue;

#define MV_PIXEL_EMPTY 0x00FFFFFFU ///< Transparent white.
#define MV_PIXEL_ALPHA 0xFF000000U ///< The bits of the alpha.

enum { MV_MAX_IMAGE_SIDE = 65535 };

/// How an image's block begins.
typedef struct ImageHeader {
    uint32_t Magic;
    int32_t Width;
    int32_t Height;
    int32_t BitCount;
} ImageHeader;

/// The way to a locked image's pixels; a copy serves as well as the original.
typedef struct ImageLock {
    MemHandle Image;
    const ImageHeader* Header;
    uint8_t* Pixels;       ///< The first byte of the top row.
    int32_t MaxX;          ///< The width less 1.
    int32_t MaxY;          ///< The height less 1.
    int32_t BytesPerPixel; ///< 0 for a mask.
    int32_t RowBytes;
} ImageLock;

/// Where the channels lie in a pixel's bytes; Alpha is -1 when there is none.
typedef struct ImageChannels {
    int Alpha;
    int Red;
    int Green;
    int Blue;
} ImageChannels;

/// A new transparent white image of 24 or 32 bits, or 0.
MV_API MemHandle mvImageCreate(int32_t width, int32_t height, int32_t bitCount, int* err);

/// A new mask with every bit set, or 0.
MV_API MemHandle mvImageCreateMask(int32_t width, int32_t height, int* err);

/// Makes `*image` equal to `source`: in place when it is an image already, else as a new one.
MV_API int mvImageCopy(MemHandle* image, MemHandle source, int* err);

/// Fills `lock` and pins the image until mvImageUnlock. Answers 0 unless the block is a
/// well-formed image, whose header agrees with its size.
MV_API int mvImageLock(MemHandle image, ImageLock* lock);
MV_API void mvImageUnlock(const ImageLock* lock);

/// What an image that need not be locked measures; 0 for anything else.
MV_API int32_t mvImageGetWidthDirect(MemHandle image);
MV_API int32_t mvImageGetHeightDirect(MemHandle image);
MV_API int32_t mvImageGetBitCountDirect(MemHandle image);

MV_API ImageChannels mvGetChannel(int32_t bytesPerPixel);

/// A pixel's value. One of 24 bits is opaque, a mask's is 0 or 1, and outside is MV_PIXEL_EMPTY.
MV_API PixelValue mvImageGetPixel(const ImageLock* lock, int32_t x, int32_t y);
MV_API PixelValue mvImageGetPixelDirect(MemHandle image, int32_t x, int32_t y);

/// Stores a pixel, unless it is outside. A mask takes the value's lowest bit.
MV_API void mvImagePutPixel(const ImageLock* lock, int32_t x, int32_t y, PixelValue value);

/// Stores only those bits of a pixel's value that are set in `bits`.
MV_API void mvImagePutPixelEx(const ImageLock* lock, int32_t x, int32_t y, PixelValue value,
                              PixelValue bits);

#ifdef __cplusplus
#include <algorithm>
#include <span>

namespace movra {

/// A pixel of 32 bits as it lies in memory.
struct Argb {
    uint8_t A, R, G, B;

    static constexpr Argb Of(PixelValue value)
    {
        return {uint8_t(value >> 24), uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    }
    constexpr bool IsWhite() const { return (R & G & B) == 255; }
    bool operator==(const Argb&) const = default;
};

/// Keeps an image locked while it lives.
class LockedImage {
public:
    explicit LockedImage(MemHandle image) { mvImageLock(image, &lock_); }
    LockedImage(const LockedImage&) = delete;
    LockedImage& operator=(const LockedImage&) = delete;
    ~LockedImage() { mvImageUnlock(&lock_); }

    /// Whether the handle is an image; the rest may be asked only if it is.
    explicit operator bool() const { return lock_.Image != 0; }

    const ImageLock* Get() const { return &lock_; }
    int Width() const { return lock_.MaxX + 1; }
    int Height() const { return lock_.MaxY + 1; }
    int BitCount() const { return lock_.Header->BitCount; }
    int BytesPerPixel() const { return lock_.BytesPerPixel; }
    MvRect Bounds() const { return {0, 0, Width(), Height()}; }

    uint8_t* Row(int y) const { return lock_.Pixels + ptrdiff_t{y} * lock_.RowBytes; }
    uint8_t* Pixel(int x, int y) const { return Row(y) + ptrdiff_t{x} * lock_.BytesPerPixel; }

    /// A row of an image of 32 bits.
    std::span<Argb> ArgbRow(int y) const
    {
        return {reinterpret_cast<Argb*>(Row(y)), static_cast<size_t>(Width())};
    }

private:
    ImageLock lock_ = {};
};

/// The box around the pixels of an image of 32 bits that are not transparent, found a row at a
/// time from each end; the first pixel when there are none.
inline MvRect GetOpaqueBounds(const LockedImage& image)
{
    const auto shows = [](Argb pixel) { return pixel.A != 0; };
    MvRect box = {image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y) {
        const std::span<const Argb> row = image.ArgbRow(y);
        const auto first = std::find_if(row.begin(), row.end(), shows);
        if (first == row.end())
            continue;
        const auto last = std::find_if(row.rbegin(), row.rend(), shows);
        box = {std::min(box.Left, int(first - row.begin())), std::min(box.Top, y),
               std::max(box.Right, int(row.rend() - last)), y + 1};
    }
    return box.Right == 0 ? MvRect{0, 0, 1, 1} : box;
}

} // namespace movra
#endif
