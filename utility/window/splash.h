// The window that stands on the screen while a program starts. There is one at a time.
#pragma once

#include "utility/export.h"

class QPixmap;
class QString;
class QWidget;

namespace movra {

MV_EXPORT void mvCreateSplashWindow_E(const QPixmap& picture);
MV_EXPORT void mvDestroySplashWindow();

/// Null while there is none.
MV_EXPORT QWidget* GetSplashWindow();

/// What mvDrawSplashWindowString does in a program that has windows.
void SetSplashText(const QString& text);

} // namespace movra
