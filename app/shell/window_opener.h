// How the frame opens its document windows.
#pragma once

#include "ui/windows/mdi_child.h"

#include <string>

namespace movra {

/// An X-sheet's window from a file, or a new one for an empty path; or a window that shows the
/// topmost X-sheet. A failure leaves the pending error; the user's cancel leaves none.
bool OpenDocumentWindow(MDIChildKind kind, const std::string& path);

} // namespace movra
