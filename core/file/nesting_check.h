// A CelBank may take its cels from another X-sheet, so a sheet could contain itself.
#pragma once

#include "core/edit/score_window.h"

namespace movra {

/// Follows the first cel of each CelBank through the nested files, reading only their headers and
/// CelBanks. Two sheets count as the same when their names, in any letter case, and their four
/// counts agree. A loop gives MVERR_NESTING_LOOP and a version that is not known gives 0, both with
/// their message pending. Legacy files are not followed.
bool cmCheckNestingLoop(const ScoreWndInfo& sheet, int& err);

/// The same, to be run before rendering: every failure leaves a message pending.
bool cmCheckNestingLoopAndSetErrorID(const ScoreWindow& window);

} // namespace movra
