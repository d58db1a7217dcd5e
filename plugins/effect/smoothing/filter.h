// Smoothing: the edge smoothing of cels and frames, as an effect.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kSmoothingId = 0x534D5448; // 'SMTH'

/// The code with which an image that is not of 32 bits is refused.
inline constexpr int kSmoothingRefusal = 0x20010000;

/// Smooths the edges, with `interiorOnly` not where they border on white or transparency.
/// Answers 0 when cancelled (MVERR_ABORT), which in the last pass leaves some rows changed.
int SmoothingFilterImage(MemHandle image, bool interiorOnly, const FilterCalls& calls, int* err);

} // namespace movra
