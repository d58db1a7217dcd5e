// Invert: the colours of the opaque pixels turned into their opposites.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kInvertId = 0x494E5654; // 'INVT'

/// Leaves an image that is not of 32 bits as it is.
void InvertFilterImage(MemHandle image, const FilterCalls& calls, int* err);

} // namespace movra
