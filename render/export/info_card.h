// The information card: the sheet's texts on a card of 720 x 540, as the first frames of an
// export show them.
#pragma once

#include "core/score/header.h"
#include "utility/geometry.h"
#include "utility/memory.h"

namespace movra {

inline constexpr int kCardWidth = 720;
inline constexpr int kCardHeight = 540;

/// The largest rectangle of the source's shape that fits the target's size, centred, in the
/// target's own coordinates; an odd margin leaves the extra pixel inside.
MvRect cmFitRect(const MvRect& source, const MvRect& target);

/// Draws the card into an image of 24 or 32 bits, fitted to its size on a grey ground. Fails,
/// with the code, only when there is no memory for the card.
bool cmDrawBoldImage(const ScoreHeader& header, MemHandle image, int& err);

} // namespace movra
