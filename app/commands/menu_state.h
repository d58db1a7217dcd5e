// Which commands are enabled, and which are checked.
#pragma once

#include "app/commands/command_table.h"

#include <map>

namespace movra {

class FrameWnd;

struct MenuState {
    Facts Holds = 0;
    /// An item that is not here keeps its mark: that of a window stays while there is no sheet.
    std::map<Command, bool> Checks;

    bool Allows(const MenuItem& item) const { return (Holds & item.Needs) == item.Needs; }
};

MenuState ReadMenuState(FrameWnd& frame);

/// A command that has only keys is enabled while a sheet is open.
bool IsEnabled(Command command, const MenuState& state);

} // namespace movra
