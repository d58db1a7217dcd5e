// Adding and removing effect columns. A failure changes nothing and leaves the pending error; the
// undo snapshot is the caller's.
#pragma once

#include "core/edit/score_window.h"

namespace movra {

/// Appends a plug-in's effect, with its defaults, to the camera or layer that is current.
bool cmAddEffect(ScoreWindow& window, uint32_t plugInId);

/// Puts an effect where a column says, which may be just past its owner's last, and shows the
/// owner's effects. A selection stays with the effect that it was in.
bool cmInsertEffect(ScoreWindow& window, const ScoreColumn& at, const EffectLayerRecord& record);

/// Removes an effect. A selection that was in it moves to its owner's main column.
bool cmDeleteEffect(ScoreWindow& window, const ScoreColumn& effect);

} // namespace movra
