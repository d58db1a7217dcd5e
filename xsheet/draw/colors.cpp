/*
 * Derives the three scheme colours of a window: Base comes from the palette or a table, Light from
 * the palette or from Base, and Lighter from Light.
 */
#include "xsheet/draw/colors.h"

#include "utility/window/convert.h"

#include <QApplication>
#include <QPalette>

namespace movra {
namespace {

// Entry 0 is a placeholder, as scheme 0 reads the system palette.
constexpr ColorRef kSchemeBases[] = {0, 0xBBBBBB, 0x66CCFF, 0x66FFCC, 0xCCCC99};

// Each channel raised by an amount, up to white.
ColorRef Brighter(ColorRef color, int amount)
{
    // The cap keeps a channel from carrying into the next: 0x66CCFF raised by 0x22 gives 0x88EEFF.
    ColorRef result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= static_cast<ColorRef>(std::min<int>((color >> shift & 0xFF) + amount, 255))
                  << shift;
    return result;
}

ColorRef SystemColor(QPalette::ColorRole role)
{
    return ToColorRef(QApplication::palette().color(QPalette::Active, role));
}

} // namespace

ScoreColors cmSetScoreColors(int scheme, const ScoreColors& previous)
{
    ScoreColors colors = previous;
    if (scheme == 0) {
        colors.Base = SystemColor(QPalette::Button);
        const ColorRef highlight = SystemColor(QPalette::Light);
        // Empty cells are white, so a white highlight gives way to Midlight.
        colors.Light = highlight == kWhite ? SystemColor(QPalette::Midlight) : highlight;
    } else if (scheme > 0 && scheme < std::ssize(kSchemeBases)) {
        colors.Base = kSchemeBases[scheme];
        colors.Light = Brighter(colors.Base, 0x22);
    } else {
        return previous;
    }
    colors.Lighter = Brighter(colors.Light, 0x11);
    return colors;
}

} // namespace movra
