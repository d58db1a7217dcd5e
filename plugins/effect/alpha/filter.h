// Alpha: the alpha channel shown as a grey picture.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kAlphaId = 0x414C5048; // 'ALPH'

/// Grey is the transparency, and the alpha stays; with `invert`, grey is the alpha, which turns
/// into the transparency. Answers 0 for an image that is not of 32 bits.
int AlphaFilterImage(MemHandle image, bool invert, const FilterCalls& calls, int* err);

} // namespace movra
