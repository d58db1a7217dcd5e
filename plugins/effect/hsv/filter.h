// HSV Filter: turns the hue, and raises or lowers the saturation and value, of the opaque pixels.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kHsvId = 0x48535646; // 'HSVF'

/// The hue turns by `hue` degrees (-180..180); `saturation` and `value` are percentages
/// (-100..100). Answers 0 for an image that is not of 32 bits and when cancelled (MVERR_ABORT),
/// which leaves the rows done changed.
int HsvFilterImage(MemHandle image, double hue, double saturation, double value,
                   const FilterCalls& calls, int* err);

} // namespace movra
