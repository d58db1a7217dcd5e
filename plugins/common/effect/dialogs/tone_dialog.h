// The dialog of the effects that have three values and a preview: each value an edit and a bar.
#pragma once

#include "plugins/common/effect/dialogs/value_dialog.h"
#include "plugins/common/effect/effect_entry.h"

#include <array>
#include <functional>

namespace movra {

struct ToneValue {
    LocalText Label;
    const char* Name;
    ValueRange Range;
};

struct ToneDialogLayout {
    LocalText Group;
    std::array<ToneValue, 3> Values;
};

/// Filters an image in place with the three values.
using ToneFilter = std::function<int(MemHandle image, const std::array<int, 3>& values, int* err)>;

/// Lets the user set the three values of the current frame, and answers 1 when they are confirmed.
int RunToneDialog(const EffectDescription& description, const EffectPlugInParam& block,
                  const ToneDialogLayout& layout, const ToneFilter& filter, int* err);

} // namespace movra
