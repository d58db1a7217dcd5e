// From a layer's three cels to one image. All images here have 32 bits.
#pragma once

#include "render/cels/cel_file.h"
#include "utility/image/image.h"

#include <array>

namespace movra {

/// The cels of the Lower, main and Upper track, which is from the bottom up.
using CelSlots = std::array<CelSlot, 3>;

/// Sets an image's alpha as the mode says.
void cmApplyTransparencyMode(const LockedImage& image, TransparencyMode mode);

/// Draws `source` over as much of `destination` as it covers, from their top left corners.
void cmMergeCels(const LockedImage& destination, const LockedImage& source);

/// The box around the pixels that are not transparent; the first pixel when there are none.
MvRect cmGetOpaqueRect(const LockedImage& image);

/// Reads the cels, of which there is at least one, and merges them into an image that is as wide as
/// the widest and as high as the highest.
OwnedHandle cmLoadLayerImage(const CelSlots& slots, TransparencyMode mode, const ScoreData& score,
                             int frame, int& err);

/// A box of an image, which is given up for it. What lies outside the image is transparent.
OwnedHandle Reframe(OwnedHandle image, const MvRect& box, int& err);

} // namespace movra
