// Focus: a box blur whose radius, the Lens, may be fractional. Transparent pixels count for the
// alpha but not for the colour, so that edges do not darken.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kFocusId = 0x464F4353; // 'FOCS'

/// The taps of a lens: the radius, the weight of the taps at that distance, and the weight of a
/// line of taps. Nearer taps weigh 100.
struct FocusTaps {
    int Radius;
    int EdgeWeight;
    int LineWeight;
};

FocusTaps FocusTapsOf(double lens);

/// Blurs with a lens of 0..100 over the opaque pixels and as far around them as it reaches; the
/// rest of the image becomes transparent white. Answers 0 for an image that is not of 32 bits and
/// when cancelled (MVERR_ABORT), which leaves the rows done blurred and the others transparent.
int FocusFilterImage(MemHandle image, double lens, const FilterCalls& calls, int* err);

} // namespace movra
