// Keeping where a window of its own was, from one run to the next.
#pragma once

#include "platform/settings.h"
#include "utility/export.h"

#include <QRect>

#include <optional>

class QWidget;

namespace movra {

struct WindowPlacement {
    QRect Normal; ///< The client area on the desktop, while the window is not maximised.
    bool IsMaximized = false;
};

MV_EXPORT void mvwRegSetWindowPlacement(SettingsKey& key, const QWidget& window);

/// Nothing when a value is missing. The rectangle is null when it makes no sense, or when no screen
/// has the window's title bar within reach any more.
MV_EXPORT std::optional<WindowPlacement> mvwRegQueryWindowPlacement(const SettingsKey& key);

/// Whether enough of a rectangle's top edge lies in an area for the user to take hold of it.
MV_EXPORT bool IsWithinReach(const QRect& window, const QRect& area);

} // namespace movra
