// Backlight2's planes and shared sums against its stages done pixel by pixel, byte for byte, on
// seeded random images.
#include "plugins/common/effect/pixels.h"
#include "plugins/effect/backlight2/filter.h"
#include "tests/support/images.h"

#include <gmock/gmock.h>

#include <random>

namespace movra {
namespace {

// The weights add up to 6 + 10 + 20 + 10 + 6 = 52, the divisor used in BlurOnce, so a flat grey
// area keeps its level.
constexpr int kKernel[5][5] = {
    {1, 1, 2, 1, 1}, {1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}, {1, 1, 2, 1, 1}};

// The rows of the box blurred, each pixel from its 25 taps; outside the image counts as white,
// and beside the box the rows become opaque white.
Pixels BlurOnce(const Pixels& pixels, int width, const MvRect& box)
{
    const int height = int(pixels.size()) / width;
    const auto at = [&](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    Pixels blurred = pixels;
    // Taps come from the untouched input and results go to the copy; blurring in place would feed
    // finished pixels into their neighbours. Rows above and below the box keep the values they
    // were copied with.
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int j = -2; j <= 2; ++j) {
                for (int i = -2; i <= 2; ++i) {
                    const bool isInside =
                        x + i >= 0 && y + j >= 0 && x + i < width && y + j < height;
                    const PixelValue tap = isInside ? pixels[at(x + i, y + j)] : 0xFFFFFFFF;
                    sum += kKernel[j + 2][i + 2] * int(Argb::Of(tap).R);
                }
            }
            // Only red is summed, and the level is spread over all three colours, so the result is
            // an opaque grey. The division truncates: a black image of one pixel has 44 of the 52
            // weights outside it, which gives 44 * 255 / 52 = 215.
            const PixelValue v = x >= box.Left && x < box.Right ? PixelValue(sum / 52) : 255;
            blurred[at(x, y)] = v | v << 8 | v << 16 | 0xFF000000;
        }
    }
    return blurred;
}

// The slow reference for the filter. The box is measured on the untouched image, and both blurs
// start from the original: wide takes as many passes as the extension, core exactly one. With
// extension 0, wide is the original itself, so its raw red values index the curve.
Pixels GlowStageByStage(MemHandle image, double intensity, int extension, const GlowColors& colors)
{
    const LockedImage locked(image);
    const int width = locked.Width();
    const MvRect box = GrowOpaqueBounds(locked, extension);
    const Pixels original = PixelsOf(image);
    Pixels wide = original;
    for (int pass = 0; pass < extension; ++pass)
        wide = BlurOnce(wide, width, box);
    const Pixels core = BlurOnce(original, width, box);

    ToneLut lut = {};
    BuildToneCurveLut(std::vector<MvPoint>{{0, 0}, {255, 63}, {192, 255}, {255, 255}}, lut);
    Pixels out(original.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const int g = std::min(int(Argb::Of(core[i]).R) * lut[Argb::Of(wide[i]).R] / 255, 255);
        // A product of 255 turns into alpha 0 and any lower one into alpha 255, so white in the
        // mask means no glow. Outside the box this mask pixel goes out unchanged, without passing
        // through GlowPixel.
        const Argb mask = {uint8_t(g == 255 ? 0 : 255), uint8_t(g), uint8_t(g), uint8_t(g)};
        const int x = int(i) % width;
        const int y = int(i) / width;
        const bool isInBox = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
        const Argb pixel = isInBox ? GlowPixel(mask, intensity, colors) : mask;
        out[i] = PixelValue(pixel.R) | PixelValue(pixel.G) << 8 | PixelValue(pixel.B) << 16 |
                 PixelValue(pixel.A) << 24;
    }
    return out;
}

TEST(Backlight2Glow, GivesTheBytesOfItsStagesPixelByPixel)
{
    std::mt19937 random(12);
    const FilterCalls calls = {[] { return 0; }, [](uint32_t, uint32_t, uint32_t, uint32_t) {},
                               false};
    const GlowColors colors = {0x0040A0FF, 0x00FFE0C0};
    for (const int extension : {0, 1, 2, 5}) {
        for (int round = 0; round < 5; ++round) {
            const int width = int(random() % 50) + 1;
            const int height = int(random() % 40) + 1;
            // Dark flat patches on a transparent ground, and noise here and there.
            Pixels pixels(size_t(width) * size_t(height), MV_PIXEL_EMPTY);
            // The patch leaves a border on larger images, for example rows 10 to 31 of 40, but at
            // a height or width of 1 it covers that whole side, so boxes that touch the image's
            // edge are tried too.
            for (int y = height / 4; y < height - height / 5; ++y) {
                for (int x = width / 5; x < width - width / 4; ++x) {
                    // Roughly one pixel in six is noise with random alpha; the others differ by
                    // one red level per six columns.
                    pixels[size_t(y) * size_t(width) + size_t(x)] =
                        random() % 6 == 0 ? PixelValue(random()) : 0xFF102030 + PixelValue(x / 6);
                }
            }
            const OwnedHandle image = MakeImage(width, pixels);
            const double intensity = double(random() % 101);
            const Pixels expected = GlowStageByStage(image.Get(), intensity, extension, colors);
            for (const int threads : {1, 3}) {
                // The filter works in place, so each thread count gets its own copy of the same
                // pixels.
                const OwnedHandle copy = MakeImage(width, pixels);
                FilterCalls some = calls;
                some.Threads = threads;
                int err = 0;
                ASSERT_EQ(
                    Backlight2FilterImage(copy.Get(), intensity, extension, colors, some, &err), 1);
                ASSERT_EQ(PixelsOf(copy.Get()), expected)
                    << "extension " << extension << ", round " << round << ", " << width << " x "
                    << height << ", threads " << threads;
            }
        }
    }
}

} // namespace
} // namespace movra
