// Focus's running sums against a tap-by-tap blur, byte for byte, on seeded random images.
#include "plugins/common/effect/pixels.h"
#include "plugins/effect/focus/filter.h"
#include "tests/support/images.h"

#include <gmock/gmock.h>

#include <random>

namespace movra {
namespace {

// Every tap of every pixel, weighed where it lies: the definition that the sums must keep.
Pixels FocusTapByTap(MemHandle image, double lens)
{
    const FocusTaps taps = FocusTapsOf(lens);
    const LockedImage locked(image);
    // Clipped to the image, so the rows and columns read below exist. Pixels outside the box are
    // never visited and stay empty in the output.
    const MvRect box = GrowOpaqueBounds(locked, taps.Radius);
    // Only the outermost taps carry the fraction of the lens. For 1.5 the weights along a line are
    // 50, 100, 100, 100, 50.
    const auto weight = [&](int offset) {
        return std::abs(offset) == taps.Radius ? taps.EdgeWeight : 100;
    };
    Pixels out(size_t(locked.Width()) * size_t(locked.Height()), MV_PIXEL_EMPTY);
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            // 64 bits are needed: at lens 100 an opaque 60 x 40 image can sum 2400 taps of weight
            // 10000 times 255, which is 6,120,000,000.
            int64_t sums[4] = {};
            int64_t colorWeight = 0;
            int64_t alphaWeight = 0;
            for (int dx = -taps.Radius; dx <= taps.Radius; ++dx) {
                if (x + dx < box.Left || x + dx >= box.Right)
                    continue;
                for (int dy = -taps.Radius; dy <= taps.Radius; ++dy) {
                    const int64_t w = int64_t(weight(dx)) * weight(dy);
                    if (y + dy < box.Top || y + dy >= box.Bottom)
                        continue;
                    // Counted before the transparency check, so transparent pixels thin the alpha
                    // but have no say in the colour. Taps outside the box count for neither.
                    alphaWeight += w;
                    const Argb p = locked.ArgbRow(y + dy)[size_t(x + dx)];
                    sums[0] += w * p.A;
                    if (p.A == 0)
                        continue;
                    colorWeight += w;
                    sums[1] += w * p.R;
                    sums[2] += w * p.G;
                    sums[3] += w * p.B;
                }
            }
            // Rounds through mvDouble2Short and caps at 255. The comparison is byte for byte, so
            // another way of rounding here would fail at halves.
            const auto mean = [](int64_t sum, int64_t w) {
                return PixelValue(std::min<int>(mvDouble2Short(double(sum) / double(w)), 255));
            };
            const PixelValue alpha = alphaWeight > 0 ? mean(sums[0], alphaWeight) : 0;
            // With no colour under the taps there is nothing to divide by, and the pixel becomes
            // white, matching the empty pixel.
            out[size_t(y) * size_t(locked.Width()) + size_t(x)] =
                colorWeight == 0 ? 0xFFFFFF | alpha << 24
                                 : mean(sums[1], colorWeight) | mean(sums[2], colorWeight) << 8 |
                                       mean(sums[3], colorWeight) << 16 | alpha << 24;
        }
    }
    return out;
}

TEST(FocusSums, GiveTheBytesOfEveryTapWeighed)
{
    std::mt19937 random(21);
    // Never asks for a stop and drops the progress. The lambdas capture nothing, so they convert
    // to the plain function pointers wanted here.
    const FilterCalls calls = {[] { return 0; }, [](uint32_t, uint32_t, uint32_t, uint32_t) {},
                               false};
    // 12.37 has weights without a common factor, and sums beyond 32 bits.
    for (const double lens : {0.004, 0.25, 1.0, 1.5, 2.0, 3.7, 12.0, 12.37, 100.0}) {
        // The generator runs on through lenses and rounds, so adding or removing a lens changes
        // the images of those after it.
        for (int round = 0; round < 6; ++round) {
            const int width = int(random() % 60) + 1;
            const int height = int(random() % 40) + 1;
            Pixels pixels(size_t(width) * size_t(height), MV_PIXEL_EMPTY);
            // Flat patches, and noise here and there; in the last round all of them opaque.
            const bool isOpaque = round == 5;
            const PixelValue opaque = isOpaque ? 0xFF000000 : 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Patches of 7 x 5 pixels, one in three left empty, with the round shifting
                    // which. One filled pixel in five is noise, whose alpha may be anything, even
                    // 0, unless the round is opaque. The rest are flat, one step redder per patch;
                    // x / 7 is at most 8, so red never overflows into green.
                    if (isOpaque || (x / 7 + y / 5 + round) % 3 != 0)
                        pixels[size_t(y * width + x)] = random() % 5 == 0
                                                            ? PixelValue(random()) | opaque
                                                            : 0xFF2080C0 + (x / 7);
                }
            }
            const OwnedHandle image = MakeImage(width, pixels);
            // Must come before the filter, which overwrites the image.
            const Pixels expected = FocusTapByTap(image.Get(), lens);
            int err = 0;
            ASSERT_EQ(FocusFilterImage(image.Get(), lens, calls, &err), 1);
            ASSERT_EQ(PixelsOf(image.Get()), expected) << "lens " << lens << ", round " << round;
        }
    }
}

} // namespace
} // namespace movra
