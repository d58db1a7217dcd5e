// Backlight: each pixel glows by itself.
#pragma once

#include "plugins/common/effect/filter_progress.h"
#include "plugins/effect/backlight/glow.h"

namespace movra {

inline constexpr uint32_t kBacklightId = 0x424B4C54; // 'BKLT'

/// Intensity 0..100. Answers 0 for an image that is not of 32 bits and when cancelled
/// (MVERR_ABORT), which leaves the rows done changed.
int BacklightFilterImage(MemHandle image, double intensity, const GlowColors& colors,
                         const FilterCalls& calls, int* err);

} // namespace movra
