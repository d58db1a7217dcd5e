// Where the X-sheet window hands the Sheet commands, the keyframe and parameter keys, and
// Selective Paste. The dialogs offer what was last confirmed in them, for every sheet.
#pragma once

#include "core/edit/score_window.h"
#include "ui/command.h"

namespace movra {

/// Carries out one of these commands on a sheet, asking for what it needs, and shows a failure;
/// false for a command that is not one of them.
bool cmSheetCommand(ScoreWindow& window, Command command);

} // namespace movra
