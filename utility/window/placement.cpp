/*
 * Saves a window's unmaximised rectangle as four edges and a maximised flag, and reads them back
 * under the same names. Reading gives up when a value is missing. A rectangle that is out of range
 * or on no reachable screen is replaced by a null one, while the maximised flag is still returned.
 */
#include "utility/window/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <array>

namespace movra {
namespace {

constexpr std::array kEdgeNames = {"NormalPositionLeft", "NormalPositionTop", "NormalPositionRight",
                                   "NormalPositionBottom"};
constexpr const char* kMaximizedName = "IsMaximized";

} // namespace

void mvwRegSetWindowPlacement(SettingsKey& key, const QWidget& window)
{
    const QRect normal =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    // QRect::right() is left + width - 1, so one is added to store the edge past the last pixel.
    // Left 100 and width 300 give 100 and 400, and the reader's subtraction gives 300 again.
    const std::array edges = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    for (size_t i = 0; i < edges.size(); ++i)
        key.WriteNumber(kEdgeNames[i], edges[i]);
    key.WriteNumber(kMaximizedName, window.isMaximized());
}

std::optional<WindowPlacement> mvwRegQueryWindowPlacement(const SettingsKey& key)
{
    constexpr int64_t kFarthest = 32767;
    std::array<int, kEdgeNames.size()> edges = {};
    bool isSane = true;
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto edge = key.ReadNumber(kEdgeNames[i]);
        if (!edge)
            return std::nullopt;
        // Clamping comes before the narrowing to int, so a huge number cannot wrap round into a
        // plausible one. A clamped value only clears isSane; the loop goes on, since a later
        // missing value must still return nothing.
        edges[i] = int(std::clamp(*edge, -kFarthest, kFarthest));
        isSane = isSane && edges[i] == *edge;
    }
    const auto isMaximized = key.ReadNumber(kMaximizedName);
    if (!isMaximized)
        return std::nullopt;

    const QRect normal(edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]);
    const auto reaches = [&](const QScreen* screen) {
        const QSize desktop = screen->virtualSize();
        return IsWithinReach(normal, screen->availableGeometry()) &&
               normal.size().boundedTo(desktop) == normal.size();
    };
    isSane = isSane && std::ranges::any_of(QGuiApplication::screens(), reaches);
    return WindowPlacement{isSane ? normal : QRect(), *isMaximized == 1};
}

bool IsWithinReach(const QRect& window, const QRect& area)
{
    // The top 16 rows of the window must show at least 48 by 8 pixels in the area. A window
    // narrower than 48 pixels therefore fails everywhere.
    constexpr QSize kHold(48, 8);
    const QRect topEdge(window.topLeft(), QSize(window.width(), 2 * kHold.height()));
    const QSize shown = topEdge.intersected(area).size();
    return window.isValid() && shown.expandedTo(kHold) == shown;
}

} // namespace movra
