// InBetween > Apply and Current Parameter Only.
#pragma once

#include "core/edit/score_window.h"

namespace movra {

/// In-betweens the parameter that each selected column shows over the selected frames, as the
/// program's settings say; with `allParameters` a position or centre moves as a pair, and both
/// scales go together. A Lower or Upper track beeps. What was done before a failure stays, and is
/// snapshotted.
bool cmInbetween(ScoreWindow& window, bool allParameters);

} // namespace movra
