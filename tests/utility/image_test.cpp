/*
 * Checks images through the pixels they end up with: small ones are built from a list of values,
 * changed by a call or two and read back with PixelsOf. Areas that reach over an edge, at times as
 * far as an int32_t goes, show what is clipped and what is refused. Masks are compared as text
 * pictures from Drawn, and an outline byte by byte.
 */
#include "tests/support/files.h"
#include "tests/support/images.h"
#include "utility/image/drawing.h"
#include "utility/image/outline.h"
#include "utility/image/resample.h"

#include <gmock/gmock.h>

namespace movra {
namespace {

using testing::Each;
using testing::ElementsAre;

constexpr PixelValue E = MV_PIXEL_EMPTY;

OwnedHandle NewImage(int width, int height, int bitCount = 32)
{
    return OwnedHandle(mvImageCreate(width, height, bitCount, nullptr));
}

// A mask as rows of "#" for cleared bits, each followed by "|".
std::string Drawn(MemHandle mask)
{
    std::string picture;
    int count = 0;
    for (const PixelValue bit : PixelsOf(mask)) {
        picture += bit ? '.' : '#';
        if (++count % mvImageGetWidthDirect(mask) == 0)
            picture += '|';
    }
    return picture;
}

TEST(Image, BeginsEmptyAndKeepsAlphaFirstInMemory)
{
    const OwnedHandle image = NewImage(3, 2);
    EXPECT_THAT(PixelsOf(image.Get()), Each(E));

    const LockedImage locked(image.Get());
    // The low byte is red and the top one alpha, but memory holds alpha, red, green, blue. The
    // alpha mask lets through just the top 0x80 of the second value.
    mvImagePutPixel(locked.Get(), 2, 1, 0x04030201);
    mvImagePutPixelEx(locked.Get(), 2, 1, 0x80808080, MV_PIXEL_ALPHA);
    mvImagePutPixel(locked.Get(), 3, 1, 0);
    EXPECT_THAT(Bytes(locked.Pixel(2, 1), locked.Pixel(3, 1)), ElementsAre(0x80, 1, 2, 3));

    for (const auto& [width, bits] : {std::pair(0, 32), {-1, 32}, {65536, 32}, {1, 8}, {1, 1}})
        EXPECT_FALSE(NewImage(width, 1, bits)) << width << " " << bits;
}

TEST(Image, ABlockIsAnImageOnlyIfItsHeaderFitsIt)
{
    const OwnedHandle image = NewImage(4, 4, 24);
    const LockedHandle block(image.Get());
    EXPECT_TRUE(LockedImage(CopyToHandle(block.Data(), nullptr).Get()));
    EXPECT_FALSE(
        LockedImage(CopyToHandle(block.Data().first(block.Data().size() - 1), nullptr).Get()));
    EXPECT_FALSE(LockedImage(CopyToHandle(block.Data().first(3), nullptr).Get()));
    // Flipping the top bit of any header byte must make the block no image, for which the width
    // reads 0.
    for (size_t at = 0; at < sizeof(ImageHeader); ++at) {
        Bytes damaged(block.Data().begin(), block.Data().end());
        damaged[at] ^= 0x80;
        EXPECT_EQ(mvImageGetWidthDirect(CopyToHandle(damaged, nullptr).Get()), 0) << at;
    }
}

TEST(Image, CopyKeepsTheHandleOfAnExistingImage)
{
    const OwnedHandle source = MakeImage(2, {1, 2, 3, 4});
    const OwnedHandle existing = NewImage(9, 9, 24);
    // Given a handle, the copy turns that 9 by 9 image into the 2 by 2 one; given 0, it makes a
    // new image, which the caller then owns.
    MemHandle target = existing.Get();
    ASSERT_TRUE(mvImageCopy(&target, source.Get(), nullptr));
    EXPECT_THAT(PixelsOf(existing.Get()), ElementsAre(1, 2, 3, 4));

    target = 0;
    ASSERT_TRUE(mvImageCopy(&target, source.Get(), nullptr));
    EXPECT_THAT(PixelsOf(OwnedHandle(target).Get()), ElementsAre(1, 2, 3, 4));
}

TEST(Image, BlocksAreClippedToBothImages)
{
    const OwnedHandle image = NewImage(3, 3);
    const OwnedHandle source = MakeImage(2, {1, 2, 3, 4});
    // Source pixel (x, y) lands at (x + 2, y - 1), so just the 3 at (0, 1) falls inside, at (2,
    // 0).
    ASSERT_TRUE(mvImageCopyEx(image.Get(), 1, -2, source.Get(), -1, -1, INT32_MAX, 99, nullptr));
    // Covers columns -5 to 1 from row 2 down, which leaves the first two pixels of the last row.
    mvImageBoxFill(image.Get(), -5, 2, 7, INT32_MAX, 9);
    // A source of 24 bits has no alpha, so its pixel arrives opaque.
    ASSERT_TRUE(mvImageCopyEx(image.Get(), 1, 1, MakeImage(1, {5}, 24).Get(), 0, 0, 3, 3, nullptr));
    EXPECT_THAT(PixelsOf(image.Get()), ElementsAre(E, E, 3, E, 0xFF000005, E, 9, 9, E));
}

TEST(Image, LinesCoverEachPixelOfThePensTrackOnce)
{
    const struct {
        int X0, Y0, X1, Y1, Pen;
        const char* Picture;
    } cases[] = {{0, 0, 9, 3, 1, "##........|..###.....|.....###..|........##|"},
                 {8, 2, 7, 0, 2, ".......##.|.......###|........##|........##|"},
                 {1, 1, 1, 1, 2, "..........|.##.......|.##.......|..........|"},
                 {INT32_MIN, 2, INT32_MAX, 2, 1, "..........|..........|##########|..........|"}};
    for (const auto& line : cases) {
        const OwnedHandle drawn(mvImageCreateMask(10, 4, nullptr));
        const OwnedHandle inverted(mvImageCreateMask(10, 4, nullptr));
        mvImageLine(drawn.Get(), line.X0, line.Y0, line.X1, line.Y1, line.Pen, 0);
        // Drawn from the other end and by inverting: an equal picture shows that direction does
        // not matter and that no pixel is met twice, which would undo it.
        mvXorImageLine(inverted.Get(), line.X1, line.Y1, line.X0, line.Y0, line.Pen);
        EXPECT_EQ(Drawn(drawn.Get()), line.Picture);
        EXPECT_EQ(Drawn(inverted.Get()), line.Picture);
    }
}

TEST(Image, Resampling)
{
    // Smooth, 2 to 4: the new centres fall at -0.25, 0.25, 0.75 and 1.25 among the old, held to
    // the ends, hence 0, 50, 150, 200. Area, 3 to 2: each new pixel spans one and a half old ones,
    // so (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5 = 150, with alpha 255 / 1.5 = 170.
    const struct {
        Pixels Source;
        MvResampleMode Mode;
        Pixels Result;
    } cases[] = {{{0x80FF0010, 0, 0xFFFFFFFF}, MV_RESAMPLE_SMOOTH, {0x80FF0010, 0, 0xFFFFFFFF}},
                 {{0, 200}, MV_RESAMPLE_SMOOTH, {0, 50, 150, 200}},
                 {{0, 200}, MV_RESAMPLE_AREA, {0, 0, 200, 200}},
                 {{0, 90, 0xFF0000B4}, MV_RESAMPLE_AREA, {30, 0xAA000096}},
                 {Pixels(701, 0xFFFEFDFC), MV_RESAMPLE_SMOOTH, Pixels(3, 0xFFFEFDFC)}};
    for (const auto& [source, mode, result] : cases) {
        const int from = int(source.size());
        const int to = int(result.size());
        const OwnedHandle row = NewImage(to, 1);
        const OwnedHandle column = NewImage(1, to);
        mvImageChangeResolution(row.Get(), 0, 0, to, 1, MakeImage(from, source).Get(), 0, 0, from,
                                1, mode, nullptr);
        mvImageChangeResolution(column.Get(), 0, 0, 1, to, MakeImage(1, source).Get(), 0, 0, 1,
                                from, mode, nullptr);
        EXPECT_EQ(PixelsOf(row.Get()), result);
        EXPECT_EQ(PixelsOf(column.Get()), result);
    }
}

TEST(Image, ResamplingStaysInsideBothImages)
{
    const OwnedHandle image = NewImage(3, 1);
    const OwnedHandle source = MakeImage(3, {1, 2, 3}, 24);
    // At double width from column -2, the 2 falls outside and the 3 fills columns 0 and 1. The
    // target may stick out, but the source area may not: the second call asks for columns 1 to 3
    // of three.
    EXPECT_TRUE(mvImageChangeResolution(image.Get(), -2, 0, 4, 5, source.Get(), 1, 0, 2, 1,
                                        MV_RESAMPLE_AREA, nullptr));
    EXPECT_FALSE(mvImageChangeResolution(image.Get(), 0, 0, 3, 1, source.Get(), 1, 0, 3, 1,
                                         MV_RESAMPLE_AREA, nullptr));
    EXPECT_THAT(PixelsOf(image.Get()), ElementsAre(0xFF000003, 0xFF000003, E));
}

TEST(Image, AnOutlineGoesRoundShapesAndTheirHoles)
{
    const OwnedHandle drawing = NewImage(16, 16, 24);
    mvImageBoxFill(drawing.Get(), 2, 0, 14, 12, 0x102030);
    mvImageBoxFill(drawing.Get(), 5, 4, 4, 4, E);

    const OwnedHandle outline(mvImageToVector(drawing.Get(), nullptr));
    const LockedHandle block(outline.Get());
    EXPECT_EQ(LoadBigEndian<uint16_t>(&block.Data()[4]), 2);
    // A count of points, then x and y of each, the first repeated to close the ring. The shape
    // runs clockwise from (2, 0), its hole the other way from (5, 8).
    EXPECT_EQ(Bytes(block.Data().begin() + 32, block.Data().end()),
              FromHex("0005 00020000 00100000 0010000C 0002000C 00020000"
                      "0005 00050008 00090008 00090004 00050004 00050008"));
}

} // namespace
} // namespace movra
