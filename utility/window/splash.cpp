/*
 * Keeps one splash window behind a file-wide pointer, which is emptied as the window is destroyed.
 */
#include "utility/window/splash.h"

#include <QSplashScreen>

namespace movra {
namespace {

QSplashScreen* splash = nullptr;

} // namespace

void mvCreateSplashWindow_E(const QPixmap& picture)
{
    mvDestroySplashWindow();
    splash = new QSplashScreen(picture);
    splash->show();
    // Paints at once, since the event loop may not be turning yet.
    splash->repaint();
}

void mvDestroySplashWindow()
{
    delete std::exchange(splash, nullptr);
}

QWidget* GetSplashWindow()
{
    return splash;
}

void SetSplashText(const QString& text)
{
    if (splash)
        splash->showMessage(text, Qt::AlignBottom | Qt::AlignLeft, Qt::white);
}

} // namespace movra
