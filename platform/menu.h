// Building menus from code that does not know Qt. Texts are shown as they are, with no mnemonic.
#pragma once

#include "platform/handles.h"

#include <string_view>

namespace movra {

/// Removes the menu's first item, if it has one.
void DeleteFirstMenuItem(MvMenu menu);

/// Inserts an empty submenu at a position, counted from 0, and returns it.
MvMenu InsertSubMenu(MvMenu menu, int position, std::string_view title);

/// Appends an item whose action carries the command id as its data.
void AppendMenuItem(MvMenu menu, std::string_view text, int commandId);

} // namespace movra
