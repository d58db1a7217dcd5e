// DRSL, the system's own raster format; its files end in .DRS. Numbers are big-endian.
//
//   0  "DRIM"    4  0    5  32, the bits a pixel    6  u16 width    8  u16 height
//   10 the encoding      11 zeros                   32 the pixels, from the top row down
//
// A pixel's value is alpha << 24 | red << 16 | green << 8 | blue. Raw pixels are their values, four
// bytes each. Coded pixels are runs of one value, which may go on into the next row:
//
//   reference, 16 bits:  0, k (4 bits), length (11 bits)
//   literal, 40 bits:    1, value (32 bits), length (7 bits)
//
// k = 0 is transparent white; any other k is the pixel k & 3 columns left of and k >> 2 rows above
// the start of the run. Whatever follows the last pixel is ignored, which is where tags live.
#pragma once

#include "utility/bytes.h"
#include "utility/image/image.h"

#include <array>

namespace movra {

inline constexpr size_t kDrslHeaderSize = 32;
inline constexpr uint32_t kDrslMagic = FourCC("DRIM");
inline constexpr uint8_t kDrslBitCount = 32;
inline constexpr uint32_t kDrslEmptyValue = 0x00FFFFFF;
inline constexpr int kDrslLongestReference = 2047;
inline constexpr int kDrslLongestLiteral = 127;

enum class DrslEncoding : uint8_t { Raw = 0, Coded = 1 };

struct DrslHeader {
    uint32_t Magic = kDrslMagic;
    uint8_t Revision = 0;
    uint8_t BitCount = kDrslBitCount;
    uint16_t Width = 0;
    uint16_t Height = 0;
    DrslEncoding Encoding = DrslEncoding::Coded;
};

/// The fields at the start of at least kDrslHeaderSize bytes, unchecked.
DrslHeader DrslParseHeader(ByteSpan file);

/// For each k, how many bytes before a pixel its neighbour lies.
using DrslNeighbourTable = std::array<size_t, 16>;

inline DrslNeighbourTable DrslMakeNeighbourTable(const LockedImage& image)
{
    DrslNeighbourTable table;
    for (size_t k = 0; k < table.size(); ++k)
        table[k] = (k & 3) * image.BytesPerPixel() + (k >> 2) * image.Get()->RowBytes;
    return table;
}

/// The value of an image's pixel of 4 or 3 bytes; one of 3 has alpha 0.
template <int PixelSize>
uint32_t DrslLoadPixel(const uint8_t* pixel)
{
    if constexpr (PixelSize == 4)
        return LoadBigEndian<uint32_t>(pixel);
    else
        return pixel[0] << 16 | pixel[1] << 8 | pixel[2];
}

/// The whole file for an image of 32 or 24 bits.
Bytes DrslEncode32(const LockedImage& image);
Bytes DrslEncode24(const LockedImage& image);

/// A whole file as a new image of 24 or 32 bits. A damaged one gives MVERR_UNSUPPORTED.
OwnedHandle DrslDecode(ByteSpan file, int bitCount, int* err);

} // namespace movra
