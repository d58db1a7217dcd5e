// Having an effect's plug-in filter an image.
#pragma once

#include "core/score/columns.h"
#include "plugin-manager/effect_plug_ins.h"

#include <optional>

namespace movra {

/// Whether the installed plug-in may serve an effect; if not, the reason is the pending error.
bool cmCheckEffectVersion(const EffectLayerRecord& record, const EffectPlugInInfo& plugIn);

/// The plug-in that may serve an effect; nothing, with a code and the pending error, if none may.
std::optional<EffectPlugInInfo> FindServingPlugIn(const EffectLayerRecord& record, int& err);

/// The mask of an effect at a frame, as it is in its file; MVERR_NO_CEL when it has none there.
OwnedHandle cmLoadEffectMaskImage(const ScoreData& score, const ScoreColumn& effect, int frame,
                                  int& err);

/// Writes as many of a frame's values as fit into a plug-in's block, held to their ranges.
void PackEffectValues(const ScoreData& score, const ScoreColumn& effect, int frame,
                      std::span<uint8_t> block);

/// Filters an image of 32 bits in place; after a failure it may be half filtered. An effect that is
/// disabled, or lacks the mask that it needs, does nothing.
bool cmApplyEffect(const ScoreData& score, const ScoreColumn& effect, int frame, int threads,
                   MemHandle image, int& err);

} // namespace movra
