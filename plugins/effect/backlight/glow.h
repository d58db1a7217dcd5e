// The light of the Backlight effects: dark, opaque pixels glow, from the base colour at the faint
// edge to the hilite colour at the bright core; where there is no light, nothing is left.
#pragma once

#include "utility/image/image.h"

#include <algorithm>

namespace movra {

/// Two colours as 0x00BBGGRR.
struct GlowColors {
    uint32_t Base;
    uint32_t Hilite;
};

inline Argb GlowPixel(const Argb& pixel, double intensity, const GlowColors& colors)
{
    const int grey = (pixel.R + pixel.G + pixel.B) / 3;
    const double w = pixel.A / 255.0 * (1 - grey / 255.0);
    double r = intensity > 1 ? w * intensity : w + intensity - 1;
    if (r <= 0)
        return {0, 0, 0, 0};
    r = std::min(r, 0.98);
    const double q = r * r;
    const auto channel = [&](int shift) {
        const int base = int(colors.Base >> shift & 0xFF);
        const int hilite = int(colors.Hilite >> shift & 0xFF);
        return uint8_t(base * (r - q) + hilite * q);
    };
    return {uint8_t(255 * r), channel(0), channel(8), channel(16)};
}

} // namespace movra
