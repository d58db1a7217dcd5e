// Distort: the image bends as if it lay on a relief. The mask's red is read as heights, and each
// pixel becomes the average of the source over the box into which the relief's slope pushes it.
#pragma once

#include "plugins/common/effect/filter_progress.h"

#include <vector>

namespace movra {

inline constexpr uint32_t kDistortId = 0x57415645; // 'WAVE'

/// The box of the source that a pixel averages: x from Left to Right, y from Top to Bottom.
struct SourceBox {
    double Left;
    double Right;
    double Top;
    double Bottom;
};

/// Room for the weights of the pixels along each axis of a box.
struct QuadWeights {
    std::vector<double> X;
    std::vector<double> Y;
};

/// The mean of each of the four bytes of a 32-bit image over a box that lies inside it, each pixel
/// weighted by the area that it shares with the box.
Argb SampleQuad(const LockedImage& source, const SourceBox& box, QuadWeights& weights);

/// Distorts, with an intensity of 0..50, the part of the image that the mask (24 or 32 bits)
/// covers, in a 10 x 10 grid of tiles shared among `threads` workers (0 counts as 1). The result
/// does not depend on their number. Answers 0 for an image that is not of 32 bits; a cancel
/// answers 1 with MVERR_ABORT and leaves the tiles done so far changed. Progress is reported on the
/// calling thread; the abort callback is asked there and by the workers after each tile.
int DistortFilterImage(MemHandle image, MemHandle mask, double intensity, int threads,
                       const FilterCalls& calls, int* err);

} // namespace movra
