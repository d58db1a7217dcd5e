/*
 * Runs SmoothEdges on small drawn shapes and compares whole images or single pixels with levels
 * worked out beforehand. Staircase draws the slanted edge that most tests use, and Smoothed
 * filters it in place with a callback that lets it run to the end. The last test cancels through
 * that callback instead.
 */
#include "plugins/common/edge_smoothing.h"
#include "tests/support/images.h"

#include <gmock/gmock.h>

#include <random>

namespace movra {
namespace {

constexpr PixelValue Grey(int level)
{
    return MV_PIXEL_ALPHA | level * 0x010101U;
}

// Four steps, each four pixels long and one down, that begin at a column.
Pixels Staircase(PixelValue above, PixelValue below, int width = 16, int first = 0)
{
    Pixels pixels;
    // Columns up to first + 3 have two rows of the upper colour, and every four columns further
    // right add one more.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(y <= 1 + std::max(x - first, 0) / 4 ? above : below);
    }
    return pixels;
}

Pixels Smoothed(int width, const Pixels& pixels, bool interiorOnly = false)
{
    const OwnedHandle image = MakeImage(width, pixels);
    EXPECT_TRUE(SmoothEdges(LockedImage(image.Get()), interiorOnly, [](int) { return true; }));
    return PixelsOf(image.Get());
}

TEST(EdgeSmoothing, TurnsAStaircaseIntoRamps)
{
    Pixels expected = Staircase(Grey(255), Grey(0));
    const auto put = [&](int y, int x, std::vector<int> levels) {
        // Overwrites a few pixels of one row, starting at column x; the rest of the staircase must
        // stay as drawn.
        std::ranges::transform(levels, expected.begin() + y * 16 + x, Grey);
    };
    put(2, 4, {157, 223});
    put(3, 6, {31, 94, 157, 223});
    put(4, 10, {31, 94});
    EXPECT_EQ(Smoothed(16, Staircase(Grey(255), Grey(0))), expected);
}

TEST(EdgeSmoothing, GivesATransparentEdgeCoverageAndNoFringe)
{
    constexpr PixelValue kRed = 0xFF0000C0;
    const Pixels cel = Staircase(MV_PIXEL_EMPTY, kRed);
    const Pixels smoothed = Smoothed(16, cel);
    // The four pixels keep the red of the cel and differ only in alpha: 223, 157, 94 and 31, the
    // grey ramp of the same row in reverse.
    EXPECT_THAT(Pixels(smoothed.begin() + 3 * 16 + 6, smoothed.begin() + 3 * 16 + 10),
                testing::ElementsAre(0xDF0000C0, 0x9D0000C0, 0x5E0000C0, 0x1F0000C0));

    EXPECT_EQ(Smoothed(16, cel, true), cel);
    // With interiorOnly, opaque white counts as an outside edge just as a transparent pixel does;
    // a grey of 200 does not.
    EXPECT_EQ(Smoothed(16, Staircase(Grey(255), kRed), true), Staircase(Grey(255), kRed));
    EXPECT_NE(Smoothed(16, Staircase(Grey(200), kRed), true), Staircase(Grey(200), kRed));
}

TEST(EdgeSmoothing, TakesLinesOfAnyLength)
{
    constexpr int kWidth = 20016;
    // Row 3, seven columns after the stairs begin, is the same place as column 7 in the 16-pixel
    // staircase, hence the same level of 94.
    EXPECT_EQ(Smoothed(kWidth, Staircase(Grey(255), Grey(0), kWidth, 20000))[3 * kWidth + 20007],
              Grey(94));
    const Pixels stripes = {Grey(0), Grey(255), Grey(255), Grey(0)};
    EXPECT_EQ(Smoothed(4, stripes), stripes);
    EXPECT_EQ(Smoothed(1, stripes), stripes);
}

TEST(EdgeSmoothing, NeverWrapsALightPixelRoundToADarkOne)
{
    std::mt19937 chance(1);
    Pixels pixels(64 * 64);
    std::ranges::generate(pixels, [&] { return Grey(chance() % 3 == 0 ? 190 : 254); });
    EXPECT_THAT(Smoothed(64, pixels), testing::Each(testing::Ge(Grey(180))));
}

TEST(EdgeSmoothing, ACancelBeforeTheLastPassChangesNothing)
{
    const OwnedHandle image = MakeImage(16, Staircase(Grey(255), Grey(0)));
    // The image has 8 rows, so a line of 15 is beyond a single pass over them; work done by then
    // must not yet show in the image.
    EXPECT_FALSE(SmoothEdges(LockedImage(image.Get()), false, [](int line) { return line < 15; }));
    EXPECT_EQ(PixelsOf(image.Get()), Staircase(Grey(255), Grey(0)));
}

} // namespace
} // namespace movra
