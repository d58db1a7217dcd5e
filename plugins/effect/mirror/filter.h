// Mirror: a picture flipped left to right or top to bottom.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kMirrorId = 0x4D495252; // 'MIRR'

enum class MirrorDirection : int32_t { Horizontal = 0, Vertical = 1 };

/// Answers 0 for an image that is not of 32 bits, and with no code when it cannot be locked.
int MirrorFilterImage(MemHandle image, MirrorDirection direction, const FilterCalls& calls,
                      int* err);

} // namespace movra
