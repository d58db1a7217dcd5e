// The colours of an X-sheet window. A sheet names one of five schemes, and each window keeps the
// colours of its own sheet.
#pragma once

#include "core/score/header.h"

namespace movra {

struct ScoreColors {
    ColorRef Base = 0xC0C0C0;    ///< Background, header band, marker strip.
    ColorRef Light = 0xE2E2E2;   ///< Cells with content, header cells, the current name.
    ColorRef Lighter = 0xF3F3F3; ///< Column bodies and the other names.
};

/// The colours of a scheme; those given are kept for a scheme that is none.
ScoreColors cmSetScoreColors(int scheme, const ScoreColors& previous = {});

// The colours that no scheme changes.
inline constexpr ColorRef kGridColor = 0x282828;
inline constexpr ColorRef kGreyColor = 0x5A5A5A;
inline constexpr ColorRef kEffectColor = 0xF0CAA6;
inline constexpr ColorRef kEffectOutlineColor = 0x660000;
inline constexpr ColorRef kSoundColor = 0xCDD8FF;
inline constexpr ColorRef kKeyColor = 0x0000FF;
inline constexpr ColorRef kInbetweenColor = 0xA6A6FF;
inline constexpr ColorRef kMarkerColor = 0x180096;
inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kBlack = 0;

} // namespace movra
