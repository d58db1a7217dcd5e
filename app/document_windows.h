// Which window opens for which kind of document window.
#pragma once

#include "ui/windows/mdi_child.h"

#include <string>

namespace movra {

/// The program's WindowOpener. A kind that it cannot open yet answers false with no error.
bool OpenDocumentWindow(MDIChildKind kind, const std::string& path);

} // namespace movra
