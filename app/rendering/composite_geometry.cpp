// Where the Rendering window shows each pixel of its image, and which pixel lies under a point.
#include "app/rendering/composite_window.h"

#include "ui/windows/zoom.h"

namespace movra {
namespace {

constexpr int kTop = CompositeWnd::kToolBarHeight;

// One direction of the mappings.
struct Axis {
    // Image and Scroll count image pixels, Visible counts window pixels.
    int Image;
    int Visible;
    int Scroll;
    bool IsOn;
};

int ImageToWindowOn(const Axis& axis, int zoom, int value)
{
    const int scaled = ZoomScale(axis.Image, zoom);
    if (scaled == axis.Visible)
        return ZoomScale(value, zoom);
    // An image smaller than the area is centred: 200 scaled pixels in 300 leave a margin of 50.
    const int margin = scaled < axis.Visible ? (axis.Visible - scaled) / 2 : 0;
    // The scroll position is subtracted before scaling because it counts image pixels.
    return ZoomScale(value - (axis.IsOn ? axis.Scroll : 0), zoom) + margin;
}

int WindowToImageOn(const Axis& axis, int zoom, int value)
{
    const int scaled = ZoomScale(axis.Image, zoom);
    if (scaled == axis.Visible)
        return ZoomUnscale(value, zoom);
    if (scaled > axis.Visible)
        return ZoomUnscale(value, zoom) + axis.Scroll;
    // Mapping image position 0 gives the image's start on the window. If that is 50, window
    // position 70 unscales 20.
    return ZoomUnscale(value - ImageToWindowOn(axis, zoom, 0), zoom);
}

} // namespace

QPoint CompositeGeometry::ImageToWindow(QPoint point) const
{
    return {
        ImageToWindowOn({Image.width(), Visible.width(), Scroll.x(), IsHorzOn}, Zoom, point.x()),
        kTop + ImageToWindowOn({Image.height(), Visible.height(), Scroll.y(), IsVertOn}, Zoom,
                               point.y())};
}

// The result is not clamped, so a point in the margin gives a pixel outside the image, and the
// caller has to check.
QPoint CompositeGeometry::WindowToImage(QPoint point) const
{
    return {
        WindowToImageOn({Image.width(), Visible.width(), Scroll.x(), IsHorzOn}, Zoom, point.x()),
        WindowToImageOn({Image.height(), Visible.height(), Scroll.y(), IsVertOn}, Zoom,
                        point.y() - kTop)};
}

QRect CompositeGeometry::ImageRectToWindow(const MvRect& rect) const
{
    // Right and Bottom lie one past the end, while QRect takes its last pixel: edges that map to
    // 40 and 60 cover 40 to 59.
    return {ImageToWindow({rect.Left, rect.Top}),
            ImageToWindow({rect.Right, rect.Bottom}) - QPoint(1, 1)};
}

QRect CompositeGeometry::ImageOnWindow() const
{
    return ImageRectToWindow({0, 0, Image.width(), Image.height()});
}

} // namespace movra
