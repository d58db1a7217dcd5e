// Zoom codes: n stands for n:1, and -n for 1:n. There is no 0 and no -1.
#pragma once

class QString;

namespace movra {

inline constexpr int kMinRenderZoom = -10;
inline constexpr int kMaxRenderZoom = 20;
inline constexpr int kMinStageZoom = -8;
inline constexpr int kMaxStageZoom = 1;

/// From an image's pixels to a window's, and back; both truncate toward zero.
constexpr int ZoomScale(int value, int zoom)
{
    return zoom > 0 ? value * zoom : value / -zoom;
}

constexpr int ZoomUnscale(int value, int zoom)
{
    return ZoomScale(value, -zoom);
}

/// The title of a window that zooms: the topmost X-sheet's name and the zoom, as "crane.tsf (1:2)".
QString MakeZoomTitle(int zoom);

} // namespace movra
