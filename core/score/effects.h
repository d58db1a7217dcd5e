// Effect columns and their plug-ins.
#pragma once

#include "core/score/records.h"
#include "plugin-manager/effect_plug_ins.h"

#include <optional>

namespace movra {

/// In an effect that uses a mask, the variable parameter that is the mask's cel number.
inline constexpr int kMaskVariable = 1;

/// The registered plug-in of an id, if there is one.
std::optional<EffectPlugInInfo> FindEffectPlugIn(uint32_t plugInId);

/// Whether a plug-in is registered and takes a mask.
bool EffectUsesMask(uint32_t plugInId);

/// A version's major and minor number, which are all that tell two apart: "1.2".
std::string EffectVersionText(uint32_t version);

/// An enabled column of a plug-in, with zeros for its values and its fixed parameters.
EffectLayerRecord BlankEffectLayer(const EffectPlugInInfo& plugIn, int frameCount);

/// A plug-in's default values, with no keys; nothing when it is not registered.
std::optional<EffectFrameRow> DefaultEffectRow(uint32_t plugInId);

/// Gives the frames `first` to `last` that row; fails, changing nothing, when there is none.
bool cmResetEffectValues(int first, int last, EffectLayerRecord& record);

} // namespace movra
