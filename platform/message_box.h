// Telling or asking the user something, and waiting for the answer.
#pragma once

#include "platform/handles.h"

#include <string_view>

namespace movra {

/// The icon and buttons of a message box.
enum class MessageBox { Warning, YesNo, YesNoCancel };

/// The button that ended a message box; None when nothing was shown.
enum class Answer { None = -1, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

/// Shows a text as it stands, while the program's other windows take no input. Closing the box
/// gives its most careful answer.
Answer ShowMessageBox(MvWindow owner, std::string_view title, std::string_view text,
                      MessageBox box);

} // namespace movra
