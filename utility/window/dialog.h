// Helpers for dialogs.
#pragma once

#include "utility/export.h"

class QWidget;

namespace movra {

/// Centres a dialog over a window, or over the screen for null, and keeps it on that screen.
MV_EXPORT void mvwMoveDlg(const QWidget* placement, QWidget& dialog);

} // namespace movra
