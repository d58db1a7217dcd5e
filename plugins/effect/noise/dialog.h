#pragma once

#include "plugins/common/effect/effect_entry.h"

namespace movra {

/// Lets the user set the mode, the channels and the intensity of the current frame, with a preview.
int RunNoiseSetupDialog(const EffectDescription& description, const EffectPlugInParam& block,
                        int* err);

} // namespace movra
