// Dragging an effect column by its name: to another place, to a copy with Alt held, or out of the
// window to delete it.
#pragma once

#include "core/score/columns.h"

#include <QPoint>

namespace movra {

class ScoreWnd;

/// Follows the mouse from the point where its button went down, in the window, until the button is
/// released or Esc cancels; then makes the change, which is one edit. Beside the visible columns
/// the sheet scrolls.
void DragEffectColumn(ScoreWnd& window, const ScoreColumn& effect, int visibleColumn, QPoint grab);

} // namespace movra
