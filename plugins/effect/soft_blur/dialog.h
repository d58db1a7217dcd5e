#pragma once

#include "plugins/common/effect/effect_entry.h"

namespace movra {

inline constexpr int32_t kMostSoftBlurPasses = 999;

/// Lets the user set how often the blur is repeated, 1 to 999 times.
int RunSoftBlurSetupDialog(const EffectDescription& description, const EffectPlugInParam& block);

} // namespace movra
