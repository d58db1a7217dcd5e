/*
 * Builds a whole file in memory from an image, with 24-bit pixels given alpha 0. Encode goes
 * through each row, asks FindReference for a neighbour of the same value, and writes a reference
 * or a literal for the longest run from there. Once the codes are no smaller than raw pixels would
 * be, it starts again with EncodeRaw.
 */
#include "plugins/file/drsl/drsl.h"

#include <algorithm>
#include <optional>

namespace movra {
namespace {

// Written files end in a few spare bytes.
constexpr size_t kPaddingAfterCodes = 4;
constexpr size_t kPaddingAfterRows = 5;

Bytes BeginFile(const LockedImage& image, DrslEncoding encoding)
{
    Bytes file;
    AppendBigEndian(file, kDrslMagic);
    // One 16-bit number fills two fields: its high byte is the revision, 0, and its low byte the
    // 32.
    AppendBigEndian<uint16_t>(file, kDrslBitCount);
    AppendBigEndian<uint16_t>(file, image.Width());
    AppendBigEndian<uint16_t>(file, image.Height());
    AppendBigEndian(file, encoding);
    file.resize(kDrslHeaderSize);
    return file;
}

size_t RawSize(const LockedImage& image)
{
    return size_t(image.Width()) * image.Height() * 4;
}

template <int PixelSize>
Bytes EncodeRaw(const LockedImage& image)
{
    Bytes file = BeginFile(image, DrslEncoding::Raw);
    file.resize(kDrslHeaderSize + RawSize(image) + kPaddingAfterRows);
    uint8_t* out = &file[kDrslHeaderSize];
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x, out += 4)
            StoreBigEndian(out, DrslLoadPixel<PixelSize>(image.Pixel(x, y)));
    }
    return file;
}

// The lowest k that gives the value of the pixel at (x, y).
template <int PixelSize>
std::optional<int> FindReference(const uint8_t* pixel, int x, int y,
                                 const DrslNeighbourTable& neighbours)
{
    const uint32_t value = DrslLoadPixel<PixelSize>(pixel);
    // White in a 24-bit image has this value as well, so it needs no neighbour either.
    if (value == kDrslEmptyValue)
        return 0;
    for (int k = 1; k < int(neighbours.size()); ++k) {
        // The position is tested first, so that no pixel outside the image is read: k = 7 needs 3
        // columns to the left and 1 row above.
        if ((k & 3) <= x && k >> 2 <= y && DrslLoadPixel<PixelSize>(pixel - neighbours[k]) == value)
            return k;
    }
    return std::nullopt;
}

template <int PixelSize>
Bytes Encode(const LockedImage& image)
{
    const DrslNeighbourTable neighbours = DrslMakeNeighbourTable(image);
    Bytes file = BeginFile(image, DrslEncoding::Coded);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0, length = 0; x < image.Width(); x += length) {
            const uint8_t* pixel = image.Pixel(x, y);
            const uint32_t value = DrslLoadPixel<PixelSize>(pixel);
            const auto k = FindReference<PixelSize>(pixel, x, y, neighbours);

            // Runs stop at the end of the row, though the format lets them go on.
            const int longest =
                std::min(k ? kDrslLongestReference : kDrslLongestLiteral, image.Width() - x);
            length = 1;
            while (length < longest &&
                   DrslLoadPixel<PixelSize>(pixel + length * PixelSize) == value)
                ++length;

            if (k) {
                // k = 4 with a length of 5 gives 0x2005.
                AppendBigEndian<uint16_t>(file, *k << 11 | length);
            } else {
                // The marker takes the top bit, which pushes the value's lowest bit into the fifth
                // byte, above the length.
                AppendBigEndian<uint32_t>(file, 0x80000000 | value >> 1);
                AppendBigEndian<uint8_t>(file, (value & 1) << 7 | length);
            }
            // A single opaque pixel takes 5 bytes as a literal but 4 raw, so it is written raw.
            if (file.size() - kDrslHeaderSize >= RawSize(image))
                return EncodeRaw<PixelSize>(image);
        }
    }
    file.resize(file.size() + kPaddingAfterCodes);
    return file;
}

} // namespace

Bytes DrslEncode32(const LockedImage& image)
{
    return Encode<4>(image);
}

Bytes DrslEncode24(const LockedImage& image)
{
    return Encode<3>(image);
}

} // namespace movra
