// Who carries out the commands that the frame leaves to the topmost X-sheet window.
#pragma once

#include "ui/command.h"

namespace movra {

class ScoreWnd;

/// Carries out a command of the sheet; a failure leaves the pending error, which the frame shows.
/// One that nobody here knows is ignored.
void RouteSheetCommand(ScoreWnd& window, Command command);

} // namespace movra
