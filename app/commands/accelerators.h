// From keys to commands. Qt's own shortcuts would lose to a line edit that has the focus, and take
// a shifted digit for its symbol.
#pragma once

#include "ui/command.h"

#include <string>

class QKeyEvent;

namespace movra {

/// As "Ctrl+Alt+Shift+X", with "Num" before a key of the numeric keypad.
std::string KeyName(const QKeyEvent& key);

/// Command::None for a key that stands for no command.
Command FindAccelerator(const QKeyEvent& key);

} // namespace movra
