// Dragging an effect column by its name: to another place, to a copy with Alt held, or out of the
// window to delete it.
#pragma once

#include "core/score/columns.h"

namespace movra {

class ScoreWnd;

/// Follows the mouse until its button is released, or Esc cancels; then makes the change, which
/// is one edit.
void DragEffectColumn(ScoreWnd& window, const ScoreColumn& effect, int visibleColumn);

} // namespace movra
