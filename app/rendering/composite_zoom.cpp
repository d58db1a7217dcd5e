// How the Rendering window zooms and scrolls: by its tool bar and the menu, by a click on the image
// and by a Ctrl-drag. The sheet keeps the zoom and the scroll position.
#include "app/rendering/composite_window.h"

#include "core/edit/score_window.h"
#include "ui/windows/zoom.h"
#include "utility/feedback.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace movra {
namespace {

// The scroll position that keeps the view inside the image, as far as it is larger.
int FitScroll(int scroll, int image, int visible, int zoom)
{
    if (ZoomScale(scroll, zoom) + visible > ZoomScale(image, zoom))
        return ZoomUnscale(ZoomScale(image, zoom) - visible, zoom);
    return scroll;
}

} // namespace

void CompositeWnd::SetScrollRanges()
{
    ScoreWndInfo* sheet = TopSheet();
    if (!sheet)
        return;
    const CompositeGeometry geometry = GetDrawInfo();
    const QPoint scroll =
        UpdateMDIChildScrollBars(geometry.Scroll, geometry.Image,
                                 {ZoomUnscale(geometry.Visible.width(), geometry.Zoom),
                                  ZoomUnscale(geometry.Visible.height(), geometry.Zoom)});
    sheet->RenderScroll = {scroll.x(), scroll.y()};
}

void CompositeWnd::OnScroll(Qt::Orientation orientation, int position)
{
    if (ScoreWndInfo* sheet = TopSheet()) {
        (orientation == Qt::Horizontal ? sheet->RenderScroll.X : sheet->RenderScroll.Y) = position;
        DrawImage();
    }
}

void CompositeWnd::ZoomIn(QPoint at, bool isFromMenu)
{
    const ScoreWndInfo* sheet = TopSheet();
    const int zoom = sheet ? sheet->RenderZoom : 1;
    ApplyZoom(zoom >= kMaxRenderZoom ? zoom
              : zoom == -2           ? 1
                                     : zoom + 1,
              ZoomAnchor(at, isFromMenu));
}

void CompositeWnd::ZoomOut(QPoint at, bool isFromMenu)
{
    const ScoreWndInfo* sheet = TopSheet();
    const int zoom = sheet ? sheet->RenderZoom : 1;
    ApplyZoom(zoom <= kMinRenderZoom ? zoom
              : zoom == 1            ? -2
                                     : zoom - 1,
              ZoomAnchor(at, isFromMenu));
}

void CompositeWnd::ZoomNormal()
{
    ApplyZoom(1, std::nullopt);
}

QPoint CompositeWnd::ZoomAnchor(QPoint at, bool isFromMenu) const
{
    const QRect area = GetImageRect();
    return isFromMenu ? QPoint(area.width() / 2, area.top() + area.height() / 2) : at;
}

// Puts the image pixel under the anchor at the view's centre, as far as the image allows; with no
// anchor the scroll position stays.
void CompositeWnd::ApplyZoom(int zoom, std::optional<QPoint> anchor)
{
    ScoreWndInfo* sheet = TopSheet();
    if (!sheet)
        return;
    const CompositeGeometry before = GetDrawInfo();
    const MvPoint scroll = sheet->RenderScroll;
    if (anchor && zoom != before.Zoom) {
        const QPoint point = before.WindowToImage(*anchor);
        const QSize visible = before.Visible;
        sheet->RenderScroll = {FitScroll(point.x() - ZoomUnscale(visible.width(), zoom) / 2,
                                         before.Image.width(), visible.width(), zoom),
                               FitScroll(point.y() - ZoomUnscale(visible.height(), zoom) / 2,
                                         before.Image.height(), visible.height(), zoom)};
    }
    sheet->RenderZoom = zoom;
    try {
        SetScrollRanges();
        SetTitle();
        DrawImage();
    } catch (const std::bad_alloc&) {
        // What cannot be shown at the new zoom stays at the old one, whose picture is kept.
        sheet->RenderZoom = before.Zoom;
        sheet->RenderScroll = scroll;
        SetScrollRanges();
        SetTitle();
        throw;
    }
    if (anchor && GetImageRect().contains(*anchor))
        SetCursor(*anchor, QGuiApplication::queryKeyboardModifiers());
}

void CompositeWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !GetImageRect().contains(at))
        return;
    // Window managers may keep Alt to themselves, so it is asked of the keyboard too.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        dragFrom_ = at;
    else if (event->modifiers().testFlag(Qt::AltModifier) || mvGetKeyState(MV_KEY_ALT))
        ZoomOut(at, false);
    else
        ZoomIn(at, false);
}

void CompositeWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (dragFrom_)
        DragScroll(at);
    else if (GetImageRect().contains(at))
        ShowPixelValue(at);
}

void CompositeWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragFrom_.reset();
}

// The image follows the mouse. What is too little for a whole image pixel is kept for the next
// move, so that a slow drag at a high zoom still scrolls.
void CompositeWnd::DragScroll(QPoint at)
{
    ScoreWndInfo* sheet = TopSheet();
    if (!sheet)
        return;
    const CompositeGeometry geometry = GetDrawInfo();
    const int zoom = geometry.Zoom;
    const QPoint moved = at - *dragFrom_;
    const QPoint pixels(ZoomUnscale(moved.x(), zoom), ZoomUnscale(moved.y(), zoom));
    *dragFrom_ += QPoint(ZoomScale(pixels.x(), zoom), ZoomScale(pixels.y(), zoom));
    const QSize image = geometry.Image;
    const QSize visible = geometry.Visible;
    sheet->RenderScroll = {
        FitScroll(sheet->RenderScroll.X - pixels.x(), image.width(), visible.width(), zoom),
        FitScroll(sheet->RenderScroll.Y - pixels.y(), image.height(), visible.height(), zoom)};
    SetScrollRanges();
    DrawImage();
}

} // namespace movra
