// Who carries out which command.
#pragma once

#include "ui/command.h"

namespace movra {

class FrameWnd;

/// Carries out a command that is enabled; a failure leaves the pending error. One that nobody knows
/// is ignored.
void RouteCommand(FrameWnd& frame, Command command);

} // namespace movra
