/*
 * Turns the bytes of a whole file into a new image. DrslDecode parses the header, has IsSound and
 * CanFill check it against the data, and only then makes the image for Fill to write. CanFill
 * walks the codes with TakeRun just as Fill does, so Fill may rely on finding a run whenever
 * pixels are still missing.
 */
#include "plugins/common/file_format.h"
#include "plugins/file/drsl/drsl.h"

#include <algorithm>
#include <optional>

namespace movra {
namespace {

struct Run {
    size_t Length = 0;
    int Neighbour = 0; ///< If not 0, that neighbour has the value.
    uint32_t Value = kDrslEmptyValue;
};

// Takes the next code off the front; nothing when no whole one is left.
std::optional<Run> TakeRun(ByteSpan& codes)
{
    // With no bytes left this is false, and the size test below then ends the walk.
    const bool isLiteral = !codes.empty() && (codes[0] & 0x80) != 0;
    const size_t size = isLiteral ? 5 : 2;
    if (codes.size() < size)
        return std::nullopt;
    const uint8_t* code = codes.data();
    codes = codes.subspan(size);

    // The shift pushes the marker bit out and makes room for the value's lowest bit, kept at the
    // top of the fifth byte. FF 88 10 18 05 is the value 0xFF102030, 5 times.
    if (isLiteral)
        return Run{.Length = size_t(code[4] & kDrslLongestLiteral),
                   .Value = LoadBigEndian<uint32_t>(code) << 1 | code[4] >> 7};
    const auto reference = LoadBigEndian<uint16_t>(code);
    // The top bit is 0 here, so k stays within the table's 16 entries. 0x2005 is k = 4, the pixel
    // above, for 5 pixels.
    return Run{.Length = size_t(reference & kDrslLongestReference), .Neighbour = reference >> 11};
}

// Asked before the image is made, so that a few bytes cannot claim gigabytes.
bool CanFill(const DrslHeader& header, ByteSpan data)
{
    const size_t wanted = size_t{header.Width} * header.Height;
    if (header.Encoding == DrslEncoding::Raw)
        return data.size() / 4 >= wanted;
    for (size_t count = 0; count < wanted;) {
        const auto run = TakeRun(data);
        if (!run)
            return false;
        // A run of length 0 adds nothing but still uses up its bytes, so the loop ends.
        count += run->Length;
    }
    return true;
}

bool IsSound(const DrslHeader& header)
{
    const auto isSide = [](int length) { return length >= 1 && length <= kMaxImageSide; };
    return header.Magic == kDrslMagic && header.Revision == 0 && header.BitCount == kDrslBitCount &&
           isSide(header.Width) && isSide(header.Height) && header.Encoding <= DrslEncoding::Coded;
}

template <int PixelSize>
uint8_t* Repeat(uint8_t* out, uint32_t value, size_t count)
{
    // The value is stored with alpha first, so a pixel of 3 bytes starts at the second byte and
    // loses the alpha.
    std::array<uint8_t, 4> stored;
    StoreBigEndian(stored.data(), value);
    for (; count > 0; --count, out += PixelSize)
        std::memcpy(out, &stored[4 - PixelSize], PixelSize);
    return out;
}

// An image's rows follow each other without a gap, so it is filled as one long row.
// Fails on a reference to before the first pixel.
template <int PixelSize>
bool Fill(const LockedImage& image, DrslEncoding encoding, ByteSpan data)
{
    uint8_t* const first = image.Row(0);
    uint8_t* const end = image.Row(image.Height());
    if (encoding == DrslEncoding::Raw) {
        const uint8_t* in = data.data();
        for (uint8_t* out = first; out != end; in += 4)
            out = Repeat<PixelSize>(out, LoadBigEndian<uint32_t>(in), 1);
        return true;
    }

    const DrslNeighbourTable neighbours = DrslMakeNeighbourTable(image);
    for (uint8_t* out = first; out != end;) {
        Run run = TakeRun(data).value();
        // An empty run writes nothing, so its reference is not followed and cannot fail.
        if (run.Neighbour != 0 && run.Length != 0) {
            // Compared as a distance, before a pointer to outside the image could be formed.
            if (neighbours[run.Neighbour] > size_t(out - first))
                return false;
            run.Value = DrslLoadPixel<PixelSize>(out - neighbours[run.Neighbour]);
        }
        // The last run may be longer than what is left of the image, and is cut there.
        out =
            Repeat<PixelSize>(out, run.Value, std::min(run.Length, size_t(end - out) / PixelSize));
    }
    return true;
}

OwnedHandle Refuse(int* err)
{
    Fail(err, MVERR_UNSUPPORTED);
    return {};
}

} // namespace

DrslHeader DrslParseHeader(ByteSpan file)
{
    return {.Magic = LoadBigEndian<uint32_t>(&file[0]),
            .Revision = file[4],
            .BitCount = file[5],
            .Width = LoadBigEndian<uint16_t>(&file[6]),
            .Height = LoadBigEndian<uint16_t>(&file[8]),
            .Encoding = DrslEncoding{file[10]}};
}

OwnedHandle DrslDecode(ByteSpan file, int bitCount, int* err)
{
    if (file.size() < kDrslHeaderSize)
        return Refuse(err);
    const DrslHeader header = DrslParseHeader(file);
    const ByteSpan data = file.subspan(kDrslHeaderSize);
    if (!IsSound(header) || !CanFill(header, data))
        return Refuse(err);

    OwnedHandle image(mvImageCreate(header.Width, header.Height, bitCount, err));
    // Any depth but 32 is written as 3 bytes a pixel, so callers must pass 24 or 32.
    const auto fill = bitCount == 32 ? Fill<4> : Fill<3>;
    if (image && !fill(LockedImage(image.Get()), header.Encoding, data))
        return Refuse(err);
    return image;
}

} // namespace movra
