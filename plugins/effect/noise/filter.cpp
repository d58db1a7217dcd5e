/*
 * Adds noise in place, working from the outer rows towards the middle. Each step of the loop takes
 * a point in the upper left quarter and treats it with its three mirror images. One generator
 * supplies the order of the four, the amount and the directions, so the result depends on the
 * exact sequence of calls. Splitting the rows among threads or reordering the draws would change
 * the pattern for a given seed.
 */
#include "plugins/effect/noise/filter.h"

#include "plugins/common/effect/pixels.h"

#include <algorithm>
#include <array>

namespace movra {
namespace {

// The generator of the runtime's rand(): 15 bits a number, the same sequence for the same seed.
class NoiseRandom {
public:
    explicit NoiseRandom(uint32_t seed) : state_(seed) {}

    int Next()
    {
        // Relies on unsigned arithmetic wrapping at 32 bits. Seed 1 gives the state 2745024, whose
        // upper half yields 41.
        state_ = state_ * 214013U + 2531011U;
        return int(state_ >> 16 & 0x7FFF);
    }

private:
    uint32_t state_;
};

struct NoiseSettings {
    int Intensity;
    NoiseMode Mode;
    int32_t Channels;
};

// A channel moved down by `amount` when the next number is even, else up, and held to 0..255.
int Shift(int channel, int amount, NoiseRandom& random)
{
    // The sum may leave 0..255; the callers clamp it, or wrap it for the hue.
    return random.Next() % 2 == 0 ? channel - amount : channel + amount;
}

uint8_t ShiftByte(uint8_t channel, int amount, NoiseRandom& random)
{
    return uint8_t(std::clamp(Shift(channel, amount, random), 0, 255));
}

void AddPixelNoise(const LockedImage& image, int x, int y, const NoiseSettings& settings,
                   NoiseRandom& random)
{
    Argb& pixel = image.ArgbRow(y)[x];
    // Leaves before drawing a number, so the transparent pixels also influence the pattern of
    // those that follow.
    if (pixel.A == 0)
        return;
    // One amount serves all the channels, while each draws its own direction. The intensity must
    // be above 0 for the remainder; 50 with the number 18467 gives 17, and an intensity of 1
    // always gives 0.
    const int m = random.Next() % settings.Intensity;
    const int32_t bits = settings.Channels;
    if (settings.Mode == NoiseMode::Rgb) {
        if (bits & kNoiseRed)
            pixel.R = ShiftByte(pixel.R, m, random);
        if (bits & kNoiseGreen)
            pixel.G = ShiftByte(pixel.G, m, random);
        if (bits & kNoiseBlue)
            pixel.B = ShiftByte(pixel.B, m, random);
        return;
    }
    Hsv hsv = RgbToHsv(ToPixelValue(pixel));
    if (bits & kNoiseHue)
        hsv.Hue = WrapHue(Shift(hsv.Hue, m, random));
    if (bits & kNoiseSaturation)
        hsv.Saturation = std::clamp(Shift(hsv.Saturation, m, random), 0, 255);
    if (bits & kNoiseValue)
        hsv.Value = std::clamp(Shift(hsv.Value, m, random), 0, 255);
    const Argb color = Argb::Of(HsvToRgb(hsv));
    pixel = {pixel.A, color.R, color.G, color.B};
}

// The four pixels that mirror each other across the middle, in an order that the generator picks.
void AddMirroredNoise(const LockedImage& image, int j, int i, const NoiseSettings& settings,
                      NoiseRandom& random)
{
    const int mj = image.Width() - 1 - j;
    const int mi = image.Height() - 1 - i;
    const std::array<std::array<MvPoint, 4>, 4> orders = {{
        {{{j, i}, {mj, i}, {j, mi}, {mj, mi}}},
        {{{mj, i}, {mj, mi}, {j, i}, {j, mi}}},
        {{{j, mi}, {j, i}, {mj, mi}, {mj, i}}},
        {{{mj, mi}, {mj, i}, {j, mi}, {j, i}}},
    }};
    for (const MvPoint& point : orders[size_t(random.Next() % 4)])
        AddPixelNoise(image, point.X, point.Y, settings, random);
}

} // namespace

int NoiseFilterImage(MemHandle image, int intensity, NoiseMode mode, int32_t channels,
                     uint32_t seed, const FilterCalls& calls, int* err)
{
    *err = 0;
    // Also keeps a zero divisor from AddPixelNoise. The image is not even locked, so its depth
    // does not matter here.
    if (intensity <= 0)
        return 1;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;

    const NoiseSettings settings = {intensity, mode, channels};
    // Rounded up to take in the middle: a width of 5 gives columns 0 to 2, mirrored by 4, 3 and 2.
    const int halfWidth = (locked.Width() + 1) / 2;
    const int halfHeight = (locked.Height() + 1) / 2;
    NoiseRandom random(seed);
    FilterProgress progress(kNoiseId, calls);
    progress.Begin(halfHeight / 10);
    int answer = 1;
    for (int i = 0; i < halfHeight; ++i) {
        for (int j = 0; j < halfWidth; ++j)
            AddMirroredNoise(locked, j, i, settings, random);
        // Breaks rather than returns, so that progress.End also runs after a cancel.
        if (!progress.EndRow(i, 10, 10, err)) {
            answer = 0;
            break;
        }
    }
    progress.End();
    return answer;
}

} // namespace movra
