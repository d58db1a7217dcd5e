// The filters of the effects, called as plain functions.
#include "plugins/common/effect/pixels.h"
#include "plugins/effect/alpha/filter.h"
#include "plugins/effect/backlight/filter.h"
#include "plugins/effect/backlight2/filter.h"
#include "plugins/effect/focus/filter.h"
#include "plugins/effect/hsv/filter.h"
#include "plugins/effect/invert/filter.h"
#include "plugins/effect/mask_replace/filter.h"
#include "plugins/effect/mirror/filter.h"
#include "plugins/effect/noise/filter.h"
#include "plugins/effect/rgb/filter.h"
#include "plugins/effect/smoothing/filter.h"
#include "plugins/effect/soft_blur/filter.h"
#include "tests/support/images.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

namespace movra {
namespace {

using testing::Each;
using testing::ElementsAre;

// Transparent white: alpha is zero, yet the colour bytes are 255. That is why the RGB test below
// gets a changed colour from it, and why Soft Blur's neighbours brighten.
constexpr PixelValue E = MV_PIXEL_EMPTY;

// One progress call without its type id. The defaulted comparison lets whole sequences be matched
// with ElementsAre and compared between runs.
struct Report {
    uint32_t Phase;
    uint32_t Count;
    uint32_t Total;
    bool operator==(const Report&) const = default;
};

// What the host's callbacks heard. They are plain functions, so this is a global.
std::vector<Report> reports;
// Number of polls that still go unanswered before one asks for a stop; -1 never asks. It is a
// global because the abort callback is a plain function without context.
int abortsAfter = -1;

// The vector has no lock, so a filter must make these calls one at a time, also when it works on
// several threads.
void RecordProgress(uint32_t /*typeId*/, uint32_t phase, uint32_t count, uint32_t total)
{
    reports.push_back({phase, count, total});
}

// Says stop once only. With abortsAfter at 1, the first poll finds 1, answers 0 and leaves 0; the
// second finds 0, answers 1 and leaves -1, so later polls answer 0 again. A filter therefore has
// to remember the stop it was told of.
int CountdownAbort()
{
    return abortsAfter >= 0 && abortsAfter-- == 0 ? 1 : 0;
}

// The globals outlive a test, so the constructor clears what the previous one left there.
// GoogleTest builds a new fixture for each TEST_F, so changes to calls also end with the test that
// made them.
struct EffectFilter : testing::Test {
    EffectFilter()
    {
        reports.clear();
        abortsAfter = -1;
    }

    FilterCalls calls = {CountdownAbort, RecordProgress, false};
    // Starts at -1, which none of the tests expects, so a later 0 or error code shows that the
    // filter wrote it.
    int err = -1;
};

Pixels Filled(int count, PixelValue value)
{
    return Pixels(size_t(count), value);
}

// About a quarter of the pixels are empty. The others get the lowest alpha bit set, so a random
// alpha of 0 becomes 1 and they can't count as transparent. The same seed gives the same image,
// which the noise test uses to get two equal inputs.
OwnedHandle RandomImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Pixels pixels(size_t(width) * height);
    for (PixelValue& pixel : pixels)
        pixel = random() % 4 == 0 ? E : PixelValue(random()) | 0x01000000;
    return MakeImage(width, pixels);
}

// Red lies in the lowest byte: Opaque(1, 2, 3) is 0xFF030201. The pixel is opaque only while a is
// left out. Each part must be 0 to 255, as nothing is masked and a larger one would run into the
// next channel.
PixelValue Opaque(int r, int g, int b, int a = 255)
{
    return PixelValue(r) | PixelValue(g) << 8 | PixelValue(b) << 16 | PixelValue(a) << 24;
}

TEST(EffectPixels, ConvertHsvAndWrapHues)
{
    EXPECT_EQ(RgbToHsv(Opaque(255, 0, 0)).Hue, 0);
    EXPECT_EQ(RgbToHsv(Opaque(0, 255, 255)).Hue, 180);
    const Hsv grey = RgbToHsv(Opaque(128, 128, 128));
    // Grey has no hue of its own and reads as 0, with the value on a scale up to 255.
    EXPECT_EQ(grey.Hue, 0);
    EXPECT_EQ(grey.Saturation, 0);
    EXPECT_EQ(grey.Value, 128);
    // HsvToRgb leaves alpha at 0, so a caller has to put the pixel's own alpha back, as the
    // expected value in the HSV test does.
    EXPECT_EQ(HsvToRgb({0, 255, 255}), Opaque(255, 0, 0, 0));
    // WrapHue can hand out 360, as the table below shows, so the conversion must take it; it gives
    // the same colour as 359.
    EXPECT_EQ(HsvToRgb({360, 255, 255}), HsvToRgb({359, 255, 255}));
    // The two ends differ: -360 becomes 0, but 360 stays 360.
    for (const auto& [shifted, wrapped] :
         std::vector<std::pair<int, int>>{{370, 10}, {-10, 350}, {-360, 0}, {360, 360}, {0, 0}})
        EXPECT_EQ(WrapHue(shifted), wrapped) << shifted;

    // With nothing opaque the bounds are not an empty rectangle but the single pixel at the
    // origin.
    const OwnedHandle empty = MakeImage(3, Filled(6, E));
    EXPECT_EQ(GrowOpaqueBounds(LockedImage(empty.Get()), 0), (MvRect{0, 0, 1, 1}));
    // Index 5 in rows of 3 is x 2, y 1. Right and bottom are exclusive, hence {2, 1, 3, 2}.
    // Growing by 1 moves left and top to 1 and 0, while right and bottom stay clipped to the 3 x 2
    // image.
    const OwnedHandle corner = MakeImage(3, {E, E, E, E, E, Opaque(1, 2, 3)});
    EXPECT_EQ(GrowOpaqueBounds(LockedImage(corner.Get()), 0), (MvRect{2, 1, 3, 2}));
    EXPECT_EQ(GrowOpaqueBounds(LockedImage(corner.Get()), 1), (MvRect{1, 0, 3, 2}));
}

TEST_F(EffectFilter, NoiseChangesOnlyTheColorsOfOpaquePixels)
{
    const OwnedHandle image = RandomImage(7, 5, 1);
    const Pixels before = PixelsOf(image.Get());
    // Intensities 0 and 1 are too weak to change a byte, but the filter still reports success.
    for (const int intensity : {0, 1}) {
        EXPECT_EQ(NoiseFilterImage(image.Get(), intensity, NoiseMode::Rgb, 63, 5, calls, &err), 1);
        EXPECT_EQ(PixelsOf(image.Get()), before);
    }
    // The second mode runs on the output of the first, while before stays the original. The
    // comparison still holds because neither mode may touch alpha or a transparent pixel.
    for (const NoiseMode mode : {NoiseMode::Rgb, NoiseMode::Hsv}) {
        EXPECT_EQ(NoiseFilterImage(image.Get(), 500, mode, 63, 5, calls, &err), 1);
        const Pixels after = PixelsOf(image.Get());
        EXPECT_NE(after, before);
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i] >> 24, before[i] >> 24);
            // The hidden colour of a transparent pixel must survive too, not just its alpha.
            if (before[i] >> 24 == 0) {
                EXPECT_EQ(after[i], before[i]);
            }
        }
    }
}

TEST_F(EffectFilter, NoiseGivesTheSamePatternForTheSameSeedAndReportsEveryTenthRow)
{
    const OwnedHandle first = RandomImage(4, 100, 2);
    const OwnedHandle second = RandomImage(4, 100, 2);
    NoiseFilterImage(first.Get(), 40, NoiseMode::Hsv, kNoiseHue | kNoiseValue, 9, calls, &err);
    // Phase 0 opens the bar, phase 1 carries the steps from 0 to 4, and phase 2 closes it with the
    // count equal to the total.
    EXPECT_THAT(reports,
                ElementsAre(Report{0, 0, 5}, Report{1, 0, 5}, Report{1, 1, 5}, Report{1, 2, 5},
                            Report{1, 3, 5}, Report{1, 4, 5}, Report{2, 5, 5}));
    NoiseFilterImage(second.Get(), 40, NoiseMode::Hsv, kNoiseHue | kNoiseValue, 9, calls, &err);
    EXPECT_EQ(PixelsOf(first.Get()), PixelsOf(second.Get()));

    reports.clear();
    // The second poll asks for the stop. The bar is still closed with phase 2, but at the count
    // reached, 2 of 5, so a host can take its bar down after a cancel as well.
    abortsAfter = 1;
    EXPECT_EQ(NoiseFilterImage(first.Get(), 40, NoiseMode::Rgb, 7, 9, calls, &err), 0);
    EXPECT_EQ(err, MVERR_ABORT);
    EXPECT_EQ(reports.back(), (Report{2, 2, 5}));
}

TEST_F(EffectFilter, HsvRaisesSaturationLowersValueAndTurnsHues)
{
    const OwnedHandle image = MakeImage(3, {Opaque(128, 64, 64), Opaque(255, 0, 0, 9), E});
    // Pins the starting point of the expected value below. Should the conversion change, the test
    // stops here and not at a puzzling colour.
    const Hsv before = RgbToHsv(Opaque(128, 64, 64));
    ASSERT_EQ(before.Saturation, 128);
    ASSERT_EQ(before.Value, 128);
    EXPECT_EQ(HsvFilterImage(image.Get(), 180, 100, 0, calls, &err), 1);
    const Pixels after = PixelsOf(image.Get());
    // Raising saturation also lifts the value, here from 128 to 191, though the value argument is
    // 0. HsvToRgb returns no alpha, so the opaque byte is added by hand.
    EXPECT_EQ(after[0], HsvToRgb({180, 255, 191}) | 0xFF000000);
    // Red turned by 180 degrees is cyan; saturation and value were already at 255 and stay there,
    // and alpha 9 is kept.
    EXPECT_EQ(after[1], Opaque(0, 255, 255, 9));
    EXPECT_EQ(after[2], E);

    // Works on the image as the first call left it. A value of -100 turns visible pixels black,
    // keeps their alpha and passes over the empty one.
    EXPECT_EQ(HsvFilterImage(image.Get(), 0, 0, -100, calls, &err), 1);
    EXPECT_THAT(PixelsOf(image.Get()), ElementsAre(Opaque(0, 0, 0), Opaque(0, 0, 0, 9), E));
    // A 24-bit image is refused with err at 0, unlike Smoothing, which sets a code of its own. The
    // temporary image lives until the call has returned.
    EXPECT_EQ(HsvFilterImage(MakeImage(1, {0}, 24).Get(), 10, 0, 0, calls, &err), 0);
    EXPECT_EQ(err, 0);
}

// Runs of one colour with changing alpha, as cel art has them, and noise.
OwnedHandle FlatImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Pixels pixels(size_t(width) * height);
    PixelValue color = 0;
    for (PixelValue& pixel : pixels) {
        // A new colour comes about once in nine pixels, so runs are short and may continue from
        // one row into the next.
        if (random() % 9 == 0)
            color = PixelValue(random()) & 0xFFFFFF;
        // About one pixel in seven is transparent but keeps the colour of its run, so it differs
        // from E. Of the rest, a third get a random alpha and the others 255.
        const PixelValue alpha = random() % 7 == 0 ? 0 : random() % 3 == 0 ? random() % 256 : 255;
        pixel = color | alpha << 24;
    }
    return MakeImage(width, pixels);
}

// A few colours dithered, each with its own alpha here and there, as a smoothed fill has them.
OwnedHandle DitheredImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    // The first three colours differ by one step in a single channel, so a filter that took near
    // colours for equal ones would give itself away.
    const PixelValue colors[] = {0x203040, 0x213040, 0x203140, 0xC08020, 0x000000};
    Pixels pixels(size_t(width) * height);
    for (PixelValue& pixel : pixels)
        pixel = colors[random() % 5] | (random() % 4 == 0 ? random() % 256 : 255) << 24;
    return MakeImage(width, pixels);
}

TEST_F(EffectFilter, HsvChangesARunOfOneColorAsItChangesEachPixel)
{
    for (const OwnedHandle& image : {FlatImage(40, 30, 3), DitheredImage(40, 30, 4)}) {
        Pixels expected;
        // Each pixel filtered alone in a 1 x 1 image has no neighbour to share a result with, so
        // it serves as the reference. The loop must end before the whole image is filtered,
        // because the filter writes in place.
        for (const PixelValue pixel : PixelsOf(image.Get())) {
            const OwnedHandle alone = MakeImage(1, {pixel});
            HsvFilterImage(alone.Get(), 40, -30, 20, calls, &err);
            expected.push_back(PixelsOf(alone.Get())[0]);
        }
        EXPECT_EQ(HsvFilterImage(image.Get(), 40, -30, 20, calls, &err), 1);
        EXPECT_EQ(PixelsOf(image.Get()), expected);
    }
}

TEST_F(EffectFilter, GiveTheSameBytesAndStepsOnAnyNumberOfThreads)
{
    using Filter = std::function<int(MemHandle, const FilterCalls&)>;
    // Wrapping the filters with their settings bound leaves only the image and the calls open, so
    // one loop can vary the thread count for them all.
    const std::pair<const char*, Filter> filters[] = {
        {"focus 1", [&](MemHandle image,
                        const FilterCalls& c) { return FocusFilterImage(image, 1, c, &err); }},
        {"focus 12.5",
         [&](MemHandle image, const FilterCalls& c) {
             return FocusFilterImage(image, 12.5, c, &err);
         }},
        {"hsv", [&](MemHandle image,
                    const FilterCalls& c) { return HsvFilterImage(image, -70, 40, -10, c, &err); }},
        {"backlight2", [&](MemHandle image, const FilterCalls& c) {
             return Backlight2FilterImage(image, 70, 3, {0x0040A0FF, 0x00FFFFFF}, c, &err);
         }}};
    // With holes, and opaque, which Focus sums in fewer channels.
    Pixels opaque = PixelsOf(FlatImage(50, 301, 9).Get());
    for (PixelValue& pixel : opaque)
        pixel |= 0xFF000000;
    // 301 rows can't be shared out evenly among 2, 3 or 4 threads, so bands of unequal height are
    // covered. Factories are stored instead of images because the filters overwrite their input.
    const std::function<OwnedHandle()> images[] = {[] { return FlatImage(50, 301, 8); },
                                                   [&] { return MakeImage(50, opaque); }};
    for (const auto& [name, filter] : filters) {
        for (const auto& makeImage : images) {
            std::vector<std::pair<Pixels, std::vector<Report>>> results;
            for (const int threads : {1, 2, 3, 4}) {
                const OwnedHandle image = makeImage();
                // Without this, the reports of earlier runs would be kept in the later results and
                // the comparison would fail.
                reports.clear();
                FilterCalls some = calls;
                some.Threads = threads;
                ASSERT_EQ(filter(image.Get(), some), 1) << name;
                // The progress sequence is kept beside the pixels: the thread count must not show
                // in the order or number of steps either.
                results.emplace_back(PixelsOf(image.Get()), reports);
            }
            // Entry 0 is the run on one thread and the reference for the others; entry i ran on i
            // + 1 threads.
            for (size_t i = 1; i < results.size(); ++i)
                EXPECT_EQ(results[i], results[0]) << name << " on " << i + 1 << " threads";
        }
    }

    // A stop asked for on one thread stops them all.
    const OwnedHandle image = FlatImage(50, 301, 8);
    calls.Threads = 4;
    // The third poll answers 1 and those after it 0 again, so the filter itself has to pass the
    // stop on to its other threads.
    abortsAfter = 2;
    EXPECT_EQ(FocusFilterImage(image.Get(), 3, calls, &err), 0);
    EXPECT_EQ(err, MVERR_ABORT);
}

TEST_F(EffectFilter, RgbMovesEachChannelAlongItsLineTransparentPixelsToo)
{
    // -50 x 2.55 lies just above -127.5, so green's line runs from (127, 0) to (255, 128).
    const OwnedHandle image = MakeImage(2, {Opaque(0, 128, 255), E});
    // Red at 100 ends at 255 whatever it was. Green runs from (127, 0) with slope 1, so 128
    // becomes 1 and 255 becomes 128. Blue at 0 is unchanged. The empty pixel is moved the same way
    // and keeps alpha 0.
    EXPECT_EQ(RgbFilterImage(image.Get(), 100, -50, 0, &err), 1);
    EXPECT_THAT(PixelsOf(image.Get()), ElementsAre(Opaque(255, 1, 255), Opaque(255, 128, 255, 0)));

    // A line from (128, 0) to (255, 127). Inputs before its start hold the first output, and 200
    // gives 200 - 128 = 72.
    const ChannelLut lut = BuildChannelLut(128, 0, 255, 127);
    EXPECT_EQ(lut[0], 0);
    EXPECT_EQ(lut[128], 0);
    EXPECT_EQ(lut[200], 72);
    EXPECT_EQ(lut[255], 127);
}

TEST_F(EffectFilter, BacklightGlowsWhereTheLayerIsDarkAndOpaque)
{
    const GlowColors colors = {0x000000FF, 0x00FF0000}; // red base, blue hilite
    const OwnedHandle image = MakeImage(3, {Opaque(0, 0, 0), Opaque(255, 255, 255), E});
    EXPECT_EQ(BacklightFilterImage(image.Get(), 1, colors, calls, &err), 1);
    // The products 4.998 and 244.902 are cut to 4 and 244, not rounded. The two shares add up to
    // 0.98, and 255 times that is 249.9, cut to alpha 249. White and empty pixels become plain 0,
    // not transparent white.
    EXPECT_THAT(PixelsOf(image.Get()),
                ElementsAre(Opaque(int(255 * 0.0196), 0, int(255 * 0.9604), 249), 0, 0));

    // 51 / 255 is 0.2, and 2.5 times that is 0.5, so each channel and alpha get 127.5, cut to 127.
    const OwnedHandle dim = MakeImage(1, {Opaque(0, 0, 0, 51)}); // w = 0.2, so r = 0.5
    BacklightFilterImage(dim.Get(), 2.5, {0x00FFFFFF, 0x00FFFFFF}, calls, &err);
    EXPECT_THAT(PixelsOf(dim.Get()), ElementsAre(Opaque(127, 127, 127, 127)));
    // Intensity 0 wipes the layer, including the glow that the previous call left in it.
    BacklightFilterImage(dim.Get(), 0, colors, calls, &err);
    EXPECT_THAT(PixelsOf(dim.Get()), ElementsAre(0));
}

TEST_F(EffectFilter, Backlight2CountsItsStagesAndLeavesTransparentWhiteOutside)
{
    Pixels pixels = Filled(30 * 260, E);
    for (int y = 30; y < 230; ++y)
        pixels[size_t(y) * 30 + 15] = Opaque(0, 0, 0);
    const OwnedHandle image = MakeImage(30, pixels);
    EXPECT_EQ(Backlight2FilterImage(image.Get(), 60, 3, {0x00FFFFFF, 0x00FFFFFF}, calls, &err), 1);
    // The box is 206 rows high.
    EXPECT_EQ(reports.front(), (Report{0, 0, 25}));
    EXPECT_EQ(reports.back(), (Report{2, 25, 25}));
    const Pixels after = PixelsOf(image.Get());
    // The first pixels of the top and bottom rows lie outside the box and keep their white;
    // Backlight would have cleared them to 0.
    EXPECT_EQ(after[0], E);
    EXPECT_EQ(after[size_t(259) * 30], E);
    EXPECT_NE(after[size_t(100) * 30 + 15] >> 24, 0U);

    // The table starts zeroed, so the 255 at its end can only come from the builder. The curve has
    // to meet its outer points exactly.
    ToneLut lut = {};
    BuildToneCurveLut(std::vector<MvPoint>{{0, 0}, {255, 63}, {192, 255}, {255, 255}}, lut);
    EXPECT_EQ(lut[0], 0);
    EXPECT_EQ(lut[255], 255);
}

TEST_F(EffectFilter, FocusBlursOpaquePixelsAndKeepsTheColorAtEdges)
{
    // A plain 3 x 3 box blur of the opaque pixels.
    const OwnedHandle image = MakeImage(3, {Opaque(90, 0, 0), Opaque(0, 0, 0), Opaque(0, 0, 0),
                                            Opaque(0, 0, 0), Opaque(0, 0, 0), Opaque(0, 0, 0),
                                            Opaque(0, 0, 0), Opaque(0, 0, 0), Opaque(0, 0, 0)});
    EXPECT_EQ(FocusFilterImage(image.Get(), 1, calls, &err), 1);
    // The centre sees nine pixels, so 90 / 9 is 10. The corner has only four taps inside the image
    // and divides by four. The expected value is rounded with mvDouble2Short, as 22.5 lies on a
    // rounding edge.
    EXPECT_EQ(PixelsOf(image.Get())[4], Opaque(10, 0, 0));
    EXPECT_EQ(PixelsOf(image.Get())[0], Opaque(mvDouble2Short(90 / 4.0), 0, 0));

    // Colour is averaged over opaque pixels only, so the lone pixel keeps 10, 20, 30. Alpha is
    // averaged over all nine taps and falls to 255 / 9. The corner lies beyond the box grown by 1
    // and stays empty.
    Pixels pixels = Filled(25, E);
    pixels[12] = Opaque(10, 20, 30);
    const OwnedHandle lone = MakeImage(5, pixels);
    FocusFilterImage(lone.Get(), 1, calls, &err);
    EXPECT_EQ(PixelsOf(lone.Get())[12], Opaque(10, 20, 30, mvDouble2Short(255 / 9.0)));
    EXPECT_EQ(PixelsOf(lone.Get())[0], E);
}

TEST_F(EffectFilter, FocusKeepsAnEvenAreaEvenAtEveryLens)
{
    // Fractional lenses give the outermost taps a partial weight. If the divisor didn't match the
    // weights actually summed, an even area would drift by a step, most likely near a border.
    for (const double lens : {0.004, 0.25, 1.0, 1.5, 1.996, 2.3}) {
        const OwnedHandle image = MakeImage(9, Filled(81, Opaque(200, 100, 50)));
        EXPECT_EQ(FocusFilterImage(image.Get(), lens, calls, &err), 1);
        EXPECT_THAT(PixelsOf(image.Get()), Each(Opaque(200, 100, 50))) << lens;
    }
    // Lens 1.5 weighs five taps 50, 100, 100, 100 and 50, together 400. Lens 0.25 weighs 25, 100
    // and 25, together 150.
    const FocusTaps taps = FocusTapsOf(1.5);
    EXPECT_EQ(taps.Radius, 2);
    EXPECT_EQ(taps.EdgeWeight, 50);
    EXPECT_EQ(taps.LineWeight, 400);
    EXPECT_EQ(FocusTapsOf(0.25).LineWeight, 150);
}

TEST_F(EffectFilter, FocusLosesTheRowsAfterACancel)
{
    const OwnedHandle image = MakeImage(5, Filled(125, Opaque(1, 2, 3)));
    // The first poll already asks for the stop. Row 0 is finished by then, but the rows from index
    // 5 on read as empty: a cancelled image is not restored, so the caller needs its own copy.
    abortsAfter = 0;
    EXPECT_EQ(FocusFilterImage(image.Get(), 1, calls, &err), 0);
    EXPECT_EQ(err, MVERR_ABORT);
    const Pixels after = PixelsOf(image.Get());
    EXPECT_EQ(after[0], Opaque(1, 2, 3));
    EXPECT_EQ(after[5], E);
}

TEST_F(EffectFilter, SoftBlurSpreadsALonePixel)
{
    Pixels pixels = Filled(25, E);
    pixels[12] = Opaque(0, 0, 0);
    const OwnedHandle image = MakeImage(5, pixels);
    // Zero passes count as success and leave the image untouched.
    EXPECT_EQ(SoftBlurFilterImage(image.Get(), 0, calls, &err), 1);
    EXPECT_EQ(PixelsOf(image.Get()), pixels);
    EXPECT_EQ(SoftBlurFilterImage(image.Get(), 1, calls, &err), 1);
    const Pixels after = PixelsOf(image.Get());
    // The pixel weighs 4 of 8 and its four direct neighbours 1 each. Alpha is 4 x 255 / 8, cut to
    // 127. Colour counts the white of the transparent neighbours and also comes to 127.
    EXPECT_EQ(after[12], Opaque(127, 127, 127, 127));
    // The pixel above the centre has its own white four times, three white neighbours and one
    // black: 1785 / 8, cut to 223. Its alpha is 255 / 8, cut to 31. Diagonal pixels get nothing in
    // one pass.
    const int mixed = (4 * 255 + 3 * 255) / 8;
    EXPECT_EQ(after[7], Opaque(mixed, mixed, mixed, 31));
    EXPECT_EQ(after[6], E);
    EXPECT_EQ(reports.back(), (Report{2, 0, 0}));
}

TEST_F(EffectFilter, SmallEffects)
{
    const OwnedHandle inverted = MakeImage(2, {Opaque(10, 0, 0, 0), Opaque(10, 0, 255, 1)});
    InvertFilterImage(inverted.Get(), calls, &err);
    // Alpha 0 shields a pixel from inversion, while alpha 1 is enough for a full one: 10 becomes
    // 245.
    EXPECT_THAT(PixelsOf(inverted.Get()), ElementsAre(Opaque(10, 0, 0, 0), Opaque(245, 255, 0, 1)));

    const OwnedHandle alpha = MakeImage(2, {Opaque(1, 2, 3), Opaque(1, 2, 3, 55)});
    EXPECT_EQ(AlphaFilterImage(alpha.Get(), false, calls, &err), 1);
    // The colour is replaced by a grey of 255 minus alpha, so 55 gives 200. With the flag set, the
    // second call also flips alpha, and the grey again is 255 minus the resulting alpha.
    EXPECT_THAT(PixelsOf(alpha.Get()), ElementsAre(Opaque(0, 0, 0), Opaque(200, 200, 200, 55)));
    EXPECT_EQ(AlphaFilterImage(alpha.Get(), true, calls, &err), 1);
    EXPECT_THAT(PixelsOf(alpha.Get()),
                ElementsAre(Opaque(255, 255, 255, 0), Opaque(55, 55, 55, 200)));

    // Two rows of three. These values have alpha 0, so the test also shows that transparent pixels
    // move. The vertical call works on the mirrored result, which leaves the six in reverse order.
    const OwnedHandle mirrored = MakeImage(3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(MirrorFilterImage(mirrored.Get(), MirrorDirection::Horizontal, calls, &err), 1);
    EXPECT_THAT(PixelsOf(mirrored.Get()), ElementsAre(3, 2, 1, 6, 5, 4));
    EXPECT_EQ(MirrorFilterImage(mirrored.Get(), MirrorDirection::Vertical, calls, &err), 1);
    EXPECT_THAT(PixelsOf(mirrored.Get()), ElementsAre(6, 5, 4, 3, 2, 1));
}

TEST_F(EffectFilter, MaskReplaceTakesTheCommonArea)
{
    // The mask is two pixels wide and the image three, so the last alpha, 100, must come through
    // each case unchanged.
    const Pixels pixels = {Opaque(1, 1, 1, 200), Opaque(1, 1, 1, 0), Opaque(1, 1, 1, 100)};
    const OwnedHandle mask32 = MakeImage(2, {Opaque(30, 60, 90, 255), Opaque(0, 0, 0, 51)});
    const OwnedHandle mask24 = MakeImage(2, {Opaque(30, 60, 90), Opaque(0, 0, 0)}, 24);
    // Holds bare handles, so the two masks above must outlive the table.
    const struct {
        MemHandle Mask;
        MaskReplaceOptions Options;
        std::vector<int> Alphas;
    } cases[] = {
        {mask32.Get(), {false, false, false}, {255, 51, 100}},
        {mask32.Get(), {false, true, false}, {60, 0, 100}},
        {mask24.Get(), {false, false, false}, {60, 0, 100}},
        {mask32.Get(), {true, false, true}, {0, 0, 100}},
        {mask24.Get(), {true, false, true}, {195 * 200 / 255, 0, 100}},
    };
    // Without flags a 32-bit mask gives its alpha, 255 and 51, even where the image had 0. The
    // second flag takes the mask's colours instead, 60 for 30, 60, 90; a 24-bit mask does so
    // unasked. With the outer two flags the mask is inverted and multiplied into the old alpha:
    // 255 - 60 = 195, and 195 x 200 / 255 is cut to 152.
    for (const auto& each : cases) {
        const OwnedHandle image = MakeImage(3, pixels);
        EXPECT_EQ(ReplaceMaskFilterImage(image.Get(), each.Mask, each.Options, &err), 1);
        std::vector<int> alphas;
        for (const PixelValue pixel : PixelsOf(image.Get()))
            alphas.push_back(int(pixel >> 24));
        EXPECT_EQ(alphas, each.Alphas);
    }
}

TEST_F(EffectFilter, SmoothingRefusesOtherDepthsAndReportsItsThreePasses)
{
    EXPECT_EQ(SmoothingFilterImage(MakeImage(1, {0}, 24).Get(), false, calls, &err), 0);
    // A wrong depth gets its own error code, so a host can tell it from a cancel.
    EXPECT_EQ(err, kSmoothingRefusal);
    const OwnedHandle image = RandomImage(20, 20, 3);
    EXPECT_EQ(SmoothingFilterImage(image.Get(), false, calls, &err), 1);
    EXPECT_EQ(reports.front(), (Report{0, 0, 6}));
    // Runs on the already smoothed image and stops at the first poll, which must end in the abort
    // code and not in the refusal.
    abortsAfter = 0;
    EXPECT_EQ(SmoothingFilterImage(image.Get(), false, calls, &err), 0);
    EXPECT_EQ(err, MVERR_ABORT);
}

} // namespace
} // namespace movra
