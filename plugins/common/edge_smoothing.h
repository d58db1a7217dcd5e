// Takes the stair steps out of hard-edged artwork.
//
// Each row, and then each column, is cut into runs of like colour. Where a like run of a
// neighbouring line begins or ends, there is a step, and the pixels near it are blended along a
// ramp with the colour on its other side.
#pragma once

#include "utility/image/image.h"

#include <functional>

namespace movra {

/// Is told, between the lines of each of three passes, the number of a line. False cancels.
using SmoothingProgress = std::function<bool(int line)>;

/// Smooths an image of 32 bits in place; with `interiorOnly`, not where it borders on white or on
/// transparency. False when cancelled, which in the last pass leaves some rows changed. It may
/// throw std::bad_alloc, but only before any is.
bool SmoothEdges(const LockedImage& image, bool interiorOnly, const SmoothingProgress& progress);

} // namespace movra
