// The dialog of the effects whose fixed parameters are a few switches.
#pragma once

#include "plugins/common/effect/effect_entry.h"

#include <span>

namespace movra {

struct ChoiceControl {
    LocalText Text;
    const char* Name;
};

struct ChoiceLayout {
    LocalText Group;
    std::span<const ChoiceControl> Controls;
    /// Radio buttons that set the first field to the number of the one chosen; otherwise check
    /// boxes, each of which sets the field of its number to 0 or 1.
    bool IsOneOf = false;
    const char* VersionText = nullptr; ///< To show in place of the file's version.
};

/// Runs the dialog on the block, which it changes only when confirmed, and answers 1 then.
int RunChoiceDialog(const EffectDescription& description, const EffectPlugInParam& block,
                    const ChoiceLayout& layout);

} // namespace movra
