#pragma once

#include "plugins/common/effect/effect_entry.h"

namespace movra {

/// Lets the user choose the hilite and base colours of a Backlight effect.
int RunBacklightSetupDialog(const EffectDescription& description, const LocalText& groupTitle,
                            const EffectPlugInParam& block);

} // namespace movra
