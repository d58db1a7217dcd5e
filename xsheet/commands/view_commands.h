// The Sheet commands that move through the sheet, fold it, and set keyframes.
#pragma once

#include "core/edit/score_window.h"

namespace movra {

void cmGoFirstFrame(ScoreWindow& window);
void cmGoLastFrame(ScoreWindow& window);
void cmJumpToFrame(ScoreWindow& window, int frame);
void cmGoCurrentFrame(ScoreWindow& window);

/// Hide or show every Lower and Upper track, effect list and the sound column. A selection in a
/// column that goes moves to its main column. The undo history is not involved.
bool cmCollapseScore(ScoreWindow& window);
bool cmExpandScore(ScoreWindow& window);

/// Writes a key flag over the selection, for the parameter that it shows; one that takes none
/// beeps.
bool cmSetKeyframe(ScoreWindow& window, KeyFlag key);

} // namespace movra
