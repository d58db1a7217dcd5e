/*
 * Creates, validates and locks images, and reads and writes single pixels. A block is an
 * ImageHeader followed at once by the rows. mvImageLock is the gate: it checks a block before
 * giving out pointers into it, and the size queries, copying and erasing all pass through it.
 * FindPixel then does the range test and address arithmetic for both reading and writing. A
 * successful lock has to be paired with mvImageUnlock.
 */
#include "utility/image/image.h"

#include "utility/bytes.h"
#include "utility/image/drawing.h"

#include <algorithm>

using namespace movra;

namespace {

constexpr uint32_t kImageMagic = FourCC("mvIm");
constexpr int32_t kMaskBitCount = 1;

// RowBytes and BlockSize depend on these limits: the widest row, 65535 pixels of 32 bits, is
// 2097120 bits and fits easily in 32-bit arithmetic.
bool IsPossible(const ImageHeader& header)
{
    const auto isSide = [](int32_t length) { return length >= 1 && length <= MV_MAX_IMAGE_SIDE; };
    return header.Magic == kImageMagic && isSide(header.Width) && isSide(header.Height) &&
           (header.BitCount == kMaskBitCount || header.BitCount == 24 || header.BitCount == 32);
}

int32_t RowBytes(const ImageHeader& header)
{
    // Rows end on a whole byte and have no other padding. A mask 10 wide takes (10 + 7) / 8 = 2
    // bytes a row, and 5 pixels of 24 bits take 15.
    return (header.Width * header.BitCount + 7) / 8;
}

uint64_t BlockSize(const ImageHeader& header)
{
    // Computed in 64 bits, because the largest image of 32 bits needs over 17 billion bytes.
    return sizeof header + uint64_t(RowBytes(header)) * header.Height;
}

MemHandle Create(const ImageHeader& header, int* err)
{
    if (!IsPossible(header))
        return Fail(err, MVERR_INVALID_PARAMETER);
    // Matters where size_t has 32 bits: the size must be refused before it is narrowed for
    // mvAlloc.
    if (BlockSize(header) > SIZE_MAX)
        return Fail(err, MVERR_OUT_OF_MEMORY);
    const MemHandle image = mvAlloc(BlockSize(header), err);
    if (image != 0) {
        // The header has to be in place before mvImageErase, which locks the image and would do
        // nothing to a block without a valid one.
        new (LockedHandle(image).Data().data()) ImageHeader(header);
        mvImageErase(image);
    }
    return image;
}

// Returns a copy, so the result outlives the lock; a failed lock gives zeros.
ImageHeader HeaderOf(MemHandle image)
{
    const LockedImage locked(image);
    return locked ? *locked.Get()->Header : ImageHeader{};
}

// The byte that a pixel begins in, or null outside the image.
uint8_t* FindPixel(const ImageLock& lock, int32_t x, int32_t y)
{
    if (x < 0 || x > lock.MaxX || y < 0 || y > lock.MaxY)
        return nullptr;
    // The product is formed before dividing, so x = 10 is byte 1 in a mask and byte 30 at 24 bits.
    return lock.Pixels + ptrdiff_t{y} * lock.RowBytes + x * lock.Header->BitCount / 8;
}

uint8_t MaskBit(int32_t x)
{
    // The remainder is taken before the shift: x = 10 gives 0x80 >> 2 = 0x20.
    return 0x80 >> x % 8;
}

} // namespace

MemHandle mvImageCreate(int32_t width, int32_t height, int32_t bitCount, int* err)
{
    if (bitCount == kMaskBitCount)
        return Fail(err, MVERR_INVALID_PARAMETER);
    return Create({kImageMagic, width, height, bitCount}, err);
}

MemHandle mvImageCreateMask(int32_t width, int32_t height, int* err)
{
    return Create({kImageMagic, width, height, kMaskBitCount}, err);
}

int mvImageCopy(MemHandle* image, MemHandle source, int* err)
{
    if (!LockedImage(source))
        return Fail(err, MVERR_INVALID_HANDLE);
    if (*image == source)
        return 1;

    const LockedHandle from(source);
    // `*image` must hold 0 or a handle on entry, as 0 is what asks for a new block.
    if (*image == 0) {
        *image = CopyToHandle(from.Data(), err).Release();
        return *image != 0;
    }
    // Resizing comes before the target's bytes are asked for, so the copy uses the block as it is
    // afterwards. The header travels with the bytes, so the dimensions follow.
    if (mvGetSize(*image) != from.Data().size() && !mvReAlloc(*image, from.Data().size(), err))
        return 0;
    std::ranges::copy(from.Data(), LockedHandle(*image).Data().begin());
    return 1;
}

int mvImageLock(MemHandle image, ImageLock* lock)
{
    *lock = {};
    auto* header = static_cast<ImageHeader*>(mvLock(image));
    const size_t size = mvGetSize(image);
    // The size is tested first, because the header may be read only if the block is large enough
    // to hold one. A refusal undoes the mvLock and leaves `lock` zeroed.
    if (size < sizeof *header || !IsPossible(*header) || size != BlockSize(*header)) {
        mvUnlock(image);
        return 0;
    }
    *lock = {.Image = image,
             .Header = header,
             .Pixels = reinterpret_cast<uint8_t*>(header + 1),
             .MaxX = header->Width - 1,
             .MaxY = header->Height - 1,
             .BytesPerPixel = header->BitCount / 8,
             .RowBytes = RowBytes(*header)};
    return 1;
}

void mvImageUnlock(const ImageLock* lock)
{
    mvUnlock(lock->Image);
}

int32_t mvImageGetWidthDirect(MemHandle image)
{
    return HeaderOf(image).Width;
}

int32_t mvImageGetHeightDirect(MemHandle image)
{
    return HeaderOf(image).Height;
}

int32_t mvImageGetBitCountDirect(MemHandle image)
{
    return HeaderOf(image).BitCount;
}

ImageChannels mvGetChannel(int32_t bytesPerPixel)
{
    return bytesPerPixel == 4 ? ImageChannels{0, 1, 2, 3} : ImageChannels{-1, 0, 1, 2};
}

PixelValue mvImageGetPixel(const ImageLock* lock, int32_t x, int32_t y)
{
    const uint8_t* pixel = FindPixel(*lock, x, y);
    if (!pixel)
        return MV_PIXEL_EMPTY;
    if (lock->BytesPerPixel == 0)
        return (*pixel & MaskBit(x)) != 0;
    // The increment steps over alpha, so red is pixel[0] at both depths. The bytes 80 10 20 30 in
    // hexadecimal read as 0x80302010.
    const PixelValue alpha = lock->BytesPerPixel == 4 ? *pixel++ : 0xFF;
    return pixel[0] | pixel[1] << 8 | pixel[2] << 16 | alpha << 24;
}

PixelValue mvImageGetPixelDirect(MemHandle image, int32_t x, int32_t y)
{
    const LockedImage locked(image);
    return locked ? mvImageGetPixel(locked.Get(), x, y) : MV_PIXEL_EMPTY;
}

void mvImagePutPixel(const ImageLock* lock, int32_t x, int32_t y, PixelValue value)
{
    uint8_t* pixel = FindPixel(*lock, x, y);
    if (!pixel)
        return;
    if (lock->BytesPerPixel == 0) {
        *pixel = value & 1 ? *pixel | MaskBit(x) : *pixel & ~MaskBit(x);
        return;
    }
    if (lock->BytesPerPixel == 4)
        *pixel++ = value >> 24;
    // Each assignment keeps just the low 8 bits of the shifted value.
    pixel[0] = value;
    pixel[1] = value >> 8;
    pixel[2] = value >> 16;
}

void mvImagePutPixelEx(const ImageLock* lock, int32_t x, int32_t y, PixelValue value,
                       PixelValue bits)
{
    // With MV_PIXEL_ALPHA as `bits`, only the alpha changes and the colour is written back as it
    // was read.
    mvImagePutPixel(lock, x, y, (mvImageGetPixel(lock, x, y) & ~bits) | (value & bits));
}
