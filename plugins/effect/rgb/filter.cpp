/*
 * Shifts the red, green and blue bytes of an image in place through tables of 256 entries. LutFor
 * turns each percentage into a line for BuildChannelLut before the pixels are visited, and Apply
 * looks the bytes up. A channel whose shift comes out as 0 gets no table and keeps its bytes.
 */
#include "plugins/effect/rgb/filter.h"
#include "plugins/common/effect/pixels.h"

#include <algorithm>
#include <optional>

namespace movra {
namespace {

// The table for a percentage, when it changes anything.
std::optional<ChannelLut> LutFor(double percentage)
{
    const int n = mvDouble2Short(percentage * 2.55);
    if (n == 0)
        return std::nullopt;
    // Both lines have slope 1, so the table adds n and clamps: 51 takes 0 to 51 and 204 to 255,
    // while -51 takes 51 to 0 and 255 to 204.
    return n > 0 ? BuildChannelLut(0, n, 255 - n, 255) : BuildChannelLut(-n, 0, 255, 255 + n);
}

void Apply(const std::optional<ChannelLut>& lut, uint8_t& channel)
{
    if (lut)
        channel = uint8_t((*lut)[channel]);
}

} // namespace

ChannelLut BuildChannelLut(int x0, int y0, int x1, int y1)
{
    ChannelLut lut = {};
    for (int x = 0; x < x0; ++x)
        lut[size_t(x)] = uint16_t(y0);
    // A shift of 255 or -255 puts both ends at one x, which would divide by zero.
    const double slope = x1 == x0 ? 0 : double(y1 - y0) / (x1 - x0);
    const int intercept = mvDouble2Short(y0 - x0 * slope);
    for (int x = x0; x < x1; ++x)
        lut[size_t(x)] = uint16_t(std::min<int>(mvDouble2Short(x * slope + intercept), 255));
    for (int x = x1; x < 256; ++x)
        lut[size_t(x)] = uint16_t(y1);
    return lut;
}

int RgbFilterImage(MemHandle image, double red, double green, double blue, int* err)
{
    *err = 0;
    if (red == 0 && green == 0 && blue == 0)
        return 1;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    const auto redLut = LutFor(red);
    const auto greenLut = LutFor(green);
    const auto blueLut = LutFor(blue);
    for (int y = 0; y < locked.Height(); ++y) {
        for (Argb& pixel : locked.ArgbRow(y)) {
            Apply(redLut, pixel.R);
            Apply(greenLut, pixel.G);
            Apply(blueLut, pixel.B);
        }
    }
    return 1;
}

} // namespace movra
