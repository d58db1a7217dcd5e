// How the program looks, whatever the desktop's theme is.
#pragma once

#include <QPixmap>

namespace movra {

/// Gives the application its style, colours and icon.
void ApplyLook();

QPixmap DrawSplashPicture();

} // namespace movra
