// Telling or asking the user something, and waiting for the answer.
#pragma once

#include "platform/handles.h"

#include <string_view>

class QDialog;

namespace movra {

/// The icon and buttons of a message box.
enum class MessageBox { Warning, YesNo, YesNoCancel };

/// The button that ended a message box; None when nothing was shown.
enum class Answer { None = -1, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

/// Shows a text as it stands, while the program's other windows take no input. Closing the box
/// gives its most careful answer.
Answer ShowMessageBox(MvWindow owner, std::string_view title, std::string_view text,
                      MessageBox box);

/// Runs a box or dialog while the program's other windows take no input, and answers its result.
/// Then the window that was active when it opened is active again, with its focus as it was; the
/// window manager would hand the activation to the box's owner instead.
int RunModal(QDialog& dialog);

} // namespace movra
