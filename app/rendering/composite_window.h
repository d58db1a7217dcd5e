// The Rendering window: the topmost X-sheet's rendering image, at the zoom and scroll position that
// the sheet keeps, with a tool bar and the values of the pixel under the mouse.
#pragma once

#include "render/host.h"
#include "ui/windows/mdi_child.h"

#include <QImage>

class QLabel;

namespace movra {

class FlatButton;
class FrameWnd;
struct ScoreWndInfo;

/// Where the image lies in the window at some zoom and scroll position.
struct CompositeGeometry {
    QSize Image;   ///< In image pixels.
    QSize Visible; ///< Of the image area, in window pixels.
    int Zoom = 1;
    QPoint Scroll; ///< The image pixel at the area's top left, where the image is the larger.
    bool IsHorzOn = false; ///< Whether the image is wider than the view, and so scrolls.
    bool IsVertOn = false;

    /// Window coordinates, the tool bar included, from image pixels; and back. The two invert
    /// each other on the image's pixels.
    QPoint ImageToWindow(QPoint point) const;
    QPoint WindowToImage(QPoint point) const;
    QRect ImageRectToWindow(const MvRect& rect) const;

    /// Where the whole image is drawn; it may reach outside the image area.
    QRect ImageOnWindow() const;
};

class CompositeWnd : public MDIChildWnd, public CompositeView {
public:
    /// The height of the tool bar's band, above the image area.
    static constexpr int kToolBarHeight = 27;

    CompositeWnd();

    void OnCommand(Command command) override;
    void Refresh(SheetChange change) override;

    void ShowTile(MemHandle image, const MvRect& tile) override;
    void ShowImage(MemHandle image) override;
    void Invalidate() override;
    MvWindow GetHandle() override { return ToWindowHandle(this); }

    /// While it is set the image is being written, and only finished tiles may be read from it.
    void SetComposing(bool isComposing) { isComposing_ = isComposing; }

    /// The image area.
    QRect GetImageRect() const;
    CompositeGeometry GetDrawInfo() const;

    /// Fits the scroll bars to the topmost sheet's image, zoom and scroll position, and keeps the
    /// position that they allow.
    void SetScrollRanges();

    /// Around a window point, or around the view's centre when asked from the menu.
    void ZoomIn(QPoint at, bool isFromMenu);
    void ZoomOut(QPoint at, bool isFromMenu);
    void ZoomNormal();

    /// Shows the sheet's name and zoom in the title, and after a render how long it took.
    void SetTitle(std::optional<unsigned> seconds = std::nullopt);

    /// Shows one view or the other; nothing is composited for it.
    void cmSetRenderView(Command command);

protected:
    QRect ViewRect() const override { return GetImageRect(); }
    void OnScroll(Qt::Orientation orientation, int position) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// The topmost sheet, whose image the window shows, or null.
    static ScoreWndInfo* TopSheet();

    void OnCreate();
    void OnSize();
    QPoint ZoomAnchor(QPoint at, bool isFromMenu) const;
    void ApplyZoom(int zoom, std::optional<QPoint> anchor);
    void DragScroll(QPoint at);
    void ShowPixelValue(QPoint at);

    /// Draws the whole view again into the picture that the window shows.
    void DrawImage();
    /// The image area's picture of an image, or of none.
    QImage DrawnImage(MemHandle image) const;

    QImage picture_; ///< The image area as it is on the screen.
    bool isComposing_ = false;
    std::optional<QPoint> dragFrom_;
    std::vector<FlatButton*> buttons_;
    std::vector<QLabel*> values_;
};

/// The topmost Rendering window, or null.
CompositeWnd* cmGetCompositeWindow();

/// Opens the Rendering window over the frame. A failure leaves the pending error.
bool CreateCompositeWnd();

} // namespace movra
