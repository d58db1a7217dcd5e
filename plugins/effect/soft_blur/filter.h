// Soft Blur: a small 3 x 3 blur, repeated.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kSoftBlurId = 0x534D5431; // 'SMT1'

/// Blurs `count` times over the opaque pixels and as far around them as the passes reach. Answers
/// 0 for an image that is not of 32 bits; a cancel answers 1 with MVERR_ABORT, and leaves the
/// passes done and the current one up to the row before.
int SoftBlurFilterImage(MemHandle image, int count, const FilterCalls& calls, int* err);

} // namespace movra
