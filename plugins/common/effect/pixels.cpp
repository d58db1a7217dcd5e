/*
 * Shared steps of the pixel filters: the test of an image, the box to work on, and colours to and
 * from HSV. A hue shift goes through RgbToHsv, WrapHue and HsvToRgb in that order.
 */
#include "plugins/common/effect/pixels.h"

#include <algorithm>
#include <cstdlib>

namespace movra {

bool CanFilter(const LockedImage& image, int* err)
{
    if (!image)
        return Fail(err, MVERR_OUT_OF_MEMORY) != 0;
    return image.BitCount() == 32;
}

MvRect GrowOpaqueBounds(const LockedImage& image, int margin)
{
    const MvRect box = GetOpaqueBounds(image);
    MvRect grown = {box.Left - margin, box.Top - margin, box.Right + margin, box.Bottom + margin};
    const MvRect whole = image.Bounds();
    // With no opaque pixel and a margin of 5, (0, 0, 1, 1) grows to (-5, -5, 6, 6), and the
    // image's edges cut that back.
    mvIntersectRect(&grown, &grown, &whole);
    return grown;
}

Hsv RgbToHsv(PixelValue pixel)
{
    const Argb c = Argb::Of(pixel);
    const double r = c.R / 255.0;
    const double g = c.G / 255.0;
    const double b = c.B / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    Hsv hsv = {0, max == 0 ? 0 : mvDouble2Short((max - min) / max * 255),
               mvDouble2Short(max * 255)};
    // Equal channels give saturation 0, so this return also keeps `d` from being 0 in the
    // divisions below.
    if (hsv.Saturation == 0)
        return hsv;
    const double d = max - min;
    // In units of 60 degrees red lies at 0, green at 2 and blue at 4. For (255, 0, 128) this gives
    // about -0.5, so -30.1 degrees, which becomes 329.
    double hue = r == max ? (g - b) / d : g == max ? (b - r) / d + 2 : (r - g) / d + 4;
    hue *= 60;
    if (hue < 0)
        hue += 360;
    hsv.Hue = int(hue);
    return hsv;
}

PixelValue HsvToRgb(const Hsv& hsv)
{
    const double s = std::clamp(hsv.Saturation / 255.0, 0.0, 1.0);
    const double v = std::clamp(hsv.Value / 255.0, 0.0, 1.0);
    const auto pack = [](double r, double g, double b) {
        return PixelValue(int(r * 255)) | PixelValue(int(g * 255)) << 8 |
               PixelValue(int(b * 255)) << 16;
    };
    if (s == 0)
        return pack(v, v, v);
    // 360 and above become 359, so the remainder matters only for negative hues: -30 turns into
    // 330.
    int hue = std::min(hsv.Hue, 359) % 360;
    if (hue < 0)
        hue += 360;
    const double h = hue / 60.0;
    const int i = int(h);
    const double f = h - i;
    const double p = (1 - s) * v;
    const double q = (1 - s * f) * v;
    const double t = (1 - (1 - f) * s) * v;
    // Hue 90 at full saturation and value gives i = 1 and f = 0.5, so q = 0.5 and p = 0, and the
    // colour is (127, 255, 0).
    switch (i) {
    case 0:
        return pack(v, t, p);
    case 1:
        return pack(q, v, p);
    case 2:
        return pack(p, v, t);
    case 3:
        return pack(p, q, v);
    case 4:
        return pack(t, p, v);
    default:
        return pack(v, p, q);
    }
}

int WrapHue(int hue)
{
    if (hue > 360)
        return hue % 360;
    if (hue < 0) {
        const int turned = std::abs(hue) % 360;
        // -30 becomes 330. Whole turns such as -720 give 0, not 360.
        return turned == 0 ? 0 : 360 - turned;
    }
    return hue;
}

} // namespace movra
