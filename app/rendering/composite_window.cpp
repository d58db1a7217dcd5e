/*
 * Shows the rendered image of the topmost sheet, under a tool bar and a read-out of the pixel at a
 * point. Drawing has two stages: DrawnImage, and ShowTile for single tiles, paint into picture_,
 * and paintEvent only copies that to the screen, so a repaint does not read the sheet's image.
 * Zoom and scroll position belong to the sheet, while the choice of colors or alpha and the
 * window's place are kept in the preferences. Scroll ranges are set before drawing, since the
 * geometry depends on the state of the scroll bars.
 */
#include "app/rendering/composite_window.h"

#include "app/rendering/tool_pictures.h"
#include "core/edit/score_window.h"
#include "core/messages/pending_error.h"
#include "ui/drawing/glyphs.h"
#include "ui/drawing/primitives.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "ui/windows/zoom.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>

namespace movra {
namespace {

constexpr int kTop = CompositeWnd::kToolBarHeight;

struct ToolButton {
    const char* Name;
    int X;
    FlatButtonKind Kind;
    RenderTool Picture;
    const char* Text;
    Command Posts;
};

// buttons_ is filled in this order, and cmSetRenderView takes entries 1 and 2 as the RGB and alpha
// toggles, so a row put before them shifts those numbers.
constexpr ToolButton kToolButtons[] = {
    {"renderButton", 4, FlatButtonKind::Push, RenderTool::Render,
     "Renders the current frame\nRender (Ctrl+R)", Command::RenderCurrentFrame},
    {"rgbButton", 30, FlatButtonKind::Toggle, RenderTool::RGBView,
     "Displays in full color\nRGB View", Command::RGBView},
    {"alphaButton", 51, FlatButtonKind::Toggle, RenderTool::AlphaView,
     "Displays the alpha channel\nAlpha View", Command::AlphaView},
    {"zoomInButton", 77, FlatButtonKind::Push, RenderTool::ZoomIn, "Zooms in\nZoom In (Ctrl++)",
     Command::RenderZoomIn},
    {"zoomOutButton", 98, FlatButtonKind::Push, RenderTool::ZoomOut, "Zooms out\nZoom Out (Ctrl+-)",
     Command::RenderZoomOut},
    {"normalButton", 119, FlatButtonKind::Push, RenderTool::ZoomNormal,
     "Displays in normal size\nNormal Size", Command::RenderZoomNormal},
    {"saveImageButton", 145, FlatButtonKind::Push, RenderTool::SaveImage,
     "Saves the image in the rendering window\nSave Image", Command::SaveImage},
    {"clipboardButton", 171, FlatButtonKind::Push, RenderTool::Clipboard,
     "Copies the rendered image into the clipboard\nCopy To Clipboard",
     Command::CaptureToClipboard},
    {"ddrButton", 197, FlatButtonKind::Push, RenderTool::SendToDDR,
     "Records the rendered image to DDR\nSend To DDR", Command::SendToDDR},
};

constexpr int kSeparators[] = {26, 73, 141, 167, 193};

// The order is that of the numbers in ShowPixelValue, which runs over as many values as there are
// entries here; a new entry needs a number there too.
constexpr struct {
    const char* Label;
    const char* Name;
} kReadOut[] = {{"R", "redValue"},   {"G", "greenValue"}, {"B", "blueValue"},
                {"A", "alphaValue"}, {"X", "xValue"},     {"Y", "yValue"}};

// The smallest client area that shows the whole tool bar and read-out.
constexpr QSize kMinimumSize(2 * kScrollBarSize + 380, 2 * kScrollBarSize + 254);

} // namespace

// Null when no sheet is open, which callers have to allow for.
ScoreWndInfo* CompositeWnd::TopSheet()
{
    ScoreWindow* sheet = cmGetScoreWindow();
    return sheet ? &cmGetScoreWndInfo(*sheet) : nullptr;
}

CompositeWnd::CompositeWnd() : MDIChildWnd(MDIChildKind::Composite, Qt::Horizontal | Qt::Vertical)
{
    setObjectName("compositeWindow");
    // Qt then does not clear the background before paintEvent, which fills the tool bar and image
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kMinimumSize);
    OnCreate();
}

void CompositeWnd::OnCreate()
{
    for (const ToolButton& tool : kToolButtons) {
        FlatButtonData button = {.Name = tool.Name,
                                 .Kind = tool.Kind,
                                 .Texts = {tool.Text},
                                 .OnClick = [command = tool.Posts] { PostCommand(command); }};
        buttons_.push_back(
            MakeFlatButton(*this, {tool.X, 4}, {GetRenderToolPicture(tool.Picture)}, button));
    }
    for (const int x : kSeparators) {
        auto* line = new QFrame(this);
        line->setFrameStyle(QFrame::Box | QFrame::Sunken);
        line->setGeometry(x, 5, 2, 16);
    }
    for (int i = 0; const auto& readOut : kReadOut) {
        auto* label = new QLabel(readOut.Label, this);
        auto* value = new QLabel(this);
        value->setObjectName(readOut.Name);
        for (QLabel* text : {label, value}) {
            text->setAlignment(Qt::AlignCenter);
            text->setFont(GetControlFont());
        }
        // The label and its value share a column, so i rises only in the second call: B, with i =
        // 2, has both at x 283.
        label->setGeometry(219 + 32 * i, 1, 30, 11);
        value->setGeometry(219 + 32 * i++, 12, 30, 11);
        values_.push_back(value);
    }
    // Brings back the view last chosen. It comes after the loop because it sets the states of two
    // of the buttons.
    cmSetRenderView(Preferences().Windows.Composite.IsAlphaView ? Command::AlphaView
                                                                : Command::RGBView);
}

// The area below the tool bar and inside the scroll bars, in window coordinates. Its size stops at
// 0, so a very small window does not give a negative one.
QRect CompositeWnd::GetImageRect() const
{
    return {0, kTop, std::max(width() - kScrollBarSize, 0),
            std::max(height() - kScrollBarSize - kTop, 0)};
}

// Without a sheet the image size is empty, which DrawnImage takes as nothing to draw. An axis
// counts as scrolled when its scroll bar is enabled, so the ranges must be up to date before this
// is called.
CompositeGeometry CompositeWnd::GetDrawInfo() const
{
    const ScoreWndInfo* sheet = TopSheet();
    if (!sheet)
        return {.Image = {}, .Visible = GetImageRect().size(), .Scroll = {}};
    const MemHandle image = sheet->RenderImage.Get();
    return {.Image = {mvImageGetWidthDirect(image), mvImageGetHeightDirect(image)},
            .Visible = GetImageRect().size(),
            .Zoom = sheet->RenderZoom,
            .Scroll = {sheet->RenderScroll.X, sheet->RenderScroll.Y},
            .IsHorzOn = ScrollBar(Qt::Horizontal)->isEnabled(),
            .IsVertOn = ScrollBar(Qt::Vertical)->isEnabled()};
}

void CompositeWnd::OnCommand(Command command)
{
    switch (command) {
    case Command::RGBView:
    case Command::AlphaView:
        return cmSetRenderView(command);
    case Command::RenderZoomIn:
        return ZoomIn({}, true);
    case Command::RenderZoomOut:
        return ZoomOut({}, true);
    case Command::RenderZoomNormal:
        return ZoomNormal();
    default:
        break;
    }
}

// Changes to single parts of the sheet are passed over; only a change of everything redraws here.
void CompositeWnd::Refresh(SheetChange change)
{
    if (change != SheetChange::Everything)
        return;
    SetScrollRanges();
    SetTitle();
    DrawImage();
}

void CompositeWnd::SetTitle(std::optional<unsigned> seconds)
{
    const ScoreWndInfo* sheet = TopSheet();
    QString title = MakeZoomTitle(sheet ? sheet->RenderZoom : 1);
    // After 12 seconds the title ends in " <12 secs>".
    if (seconds)
        title += QString(" <%1 secs>").arg(*seconds);
    setWindowTitle(title);
}

void CompositeWnd::OnSize()
{
    SetScrollRanges();
    PlaceMDIChildScrollBars(0, kTop);
    DrawImage();
}

// Any command but RGBView counts as alpha. The preference is written before the redraw, because
// DrawnImage reads the mode from there.
void CompositeWnd::cmSetRenderView(Command command)
{
    const bool isAlpha = command != Command::RGBView;
    Preferences().Windows.Composite.IsAlphaView = isAlpha;
    mvwSetFlatButtonState(*buttons_[1], isAlpha ? kButtonUp : kButtonDown);
    mvwSetFlatButtonState(*buttons_[2], isAlpha ? kButtonDown : kButtonUp);
    DrawImage();
}

// Makes a new picture of the image area, plain light gray if there is no image. It leaves picture_
// alone, so the caller decides what to do with the result.
QImage CompositeWnd::DrawnImage(MemHandle image) const
{
    QImage picture(GetImageRect().size(), QImage::Format_RGB32);
    picture.fill(Qt::lightGray);
    const CompositeGeometry geometry = GetDrawInfo();
    if (!image || geometry.Image.isEmpty())
        return picture;
    QPainter painter(&picture);
    // The picture starts at the top of the image area, not of the window, so window positions move
    // up by the tool bar's height.
    const QRect shown = geometry.ImageOnWindow().translated(0, -kTop);
    if (!geometry.IsHorzOn || !geometry.IsVertOn) {
        painter.setPen(Qt::black);
        // drawRect paints its right and bottom lines one pixel beyond the rectangle, so the frame
        // lies just outside the image: for columns 40 to 239 it falls on 39 and 240.
        painter.drawRect(shown.adjusted(-1, -1, 0, 0));
    }
    mvImageDraw(painter, shown, image, {{0, 0}, geometry.Image},
                Preferences().Windows.Composite.IsAlphaView ? ImageDrawMode::Alpha
                                                            : ImageDrawMode::Colors);
    return picture;
}

// While isComposing_ is set this leaves the area gray, and the image appears through ShowTile.
void CompositeWnd::DrawImage()
{
    const ScoreWndInfo* sheet = TopSheet();
    // Workers may be writing any part of the image but the tiles that have been shown.
    picture_ = DrawnImage(!isComposing_ && sheet ? sheet->RenderImage.Get() : 0);
    update(GetImageRect());
}

// Paints over picture_ as it stands, so the tiles shown before it remain.
void CompositeWnd::ShowTile(MemHandle image, const MvRect& tile)
{
    const CompositeGeometry geometry = GetDrawInfo();
    // When zoomed out, both edges of a narrow tile can map to one position, say 57, which gives a
    // width of 0.
    QRect shown = geometry.ImageRectToWindow(tile);
    // Even a tile that is smaller than a pixel of the window shows.
    shown.setSize(shown.size().expandedTo({1, 1}));
    QPainter painter(&picture_);
    mvImageDraw(painter, shown.translated(0, -kTop), image,
                QRect(tile.Left, tile.Top, tile.Right - tile.Left, tile.Bottom - tile.Top),
                Preferences().Windows.Composite.IsAlphaView ? ImageDrawMode::Alpha
                                                            : ImageDrawMode::Colors);
    // Cut to the image area, since a scrolled or enlarged tile may reach beyond it.
    update(shown & GetImageRect());
}

// Draws the image it is given, whatever isComposing_ says, so the image must be ready to be read.
void CompositeWnd::ShowImage(MemHandle image)
{
    picture_ = DrawnImage(image);
    update(GetImageRect());
}

// Lifts isComposing_ for one redraw, so that the sheet's image is drawn whole, and then puts it
// back as it was.
void CompositeWnd::Invalidate()
{
    const bool wasComposing = std::exchange(isComposing_, false);
    DrawImage();
    isComposing_ = wasComposing;
}

void CompositeWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // QRect::right() is the last column inside, hence the + 1; the tool bar also runs on above the
    // vertical scroll bar.
    const int right = GetImageRect().right() + 1 + kScrollBarSize;
    painter.fillRect(0, 0, right, kTop - 2, palette().button());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, kTop - 2, right, kTop - 2);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(0, kTop - 1, right, kTop - 1);
    painter.drawImage(GetImageRect().topLeft(), picture_);
}

void CompositeWnd::resizeEvent(QResizeEvent* /*event*/)
{
    // The new picture needs memory, and Qt does not support exceptions that leave an event
    // handler.
    IfMemoryAllows([this] { OnSize(); });
}

// A point off the image leaves the last values standing. The pixel is checked as well as the
// point, because scaling back could round to a position just outside the image.
void CompositeWnd::ShowPixelValue(QPoint at)
{
    const ScoreWndInfo* sheet = TopSheet();
    const CompositeGeometry geometry = GetDrawInfo();
    const QPoint pixel = geometry.WindowToImage(at);
    if (!sheet || !geometry.ImageOnWindow().contains(at) ||
        !QRect({0, 0}, geometry.Image).contains(pixel))
        return;
    const PixelValue value = mvImageGetPixelDirect(sheet->RenderImage.Get(), pixel.x(), pixel.y());
    // Red is in the lowest byte and alpha in the highest: 0xFF102030 reads as R 48, G 32, B 16, A
    // 255.
    const int shown[] = {int(value & 0xFF),
                         int(value >> 8 & 0xFF),
                         int(value >> 16 & 0xFF),
                         int(value >> 24 & 0xFF),
                         pixel.x(),
                         pixel.y()};
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i]->setText(QString::number(shown[i]));
}

// The frame's place is kept whenever it changes, since the frame is gone by the time this window
// is.
bool CompositeWnd::event(QEvent* event)
{
    // The parent is the frame that the MDI area puts round this window; the filter lets
    // eventFilter see it move.
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    // A window that goes is hidden first, while the sheet that it shows is still there.
    if (const ScoreWndInfo* sheet = TopSheet(); sheet && event->type() == QEvent::Hide)
        Preferences().Windows.Composite.Zoom = sheet->RenderZoom;
    return MDIChildWnd::event(event);
}

bool CompositeWnd::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // A frame's geometry is relative to its own parent, so it is stored only while it has one.
    if (watched == parentWidget() && (type == QEvent::Move || type == QEvent::Resize) &&
        parentWidget()->parentWidget())
        Preferences().Windows.Composite.NormalPosition = parentWidget()->geometry();
    // The events are only watched; false lets the frame handle them as usual.
    return false;
}

// Null when there is no Rendering window.
CompositeWnd* cmGetCompositeWindow()
{
    return dynamic_cast<CompositeWnd*>(FindTopMDIChild(MDIChildKind::Composite));
}

// Want of memory, in making the window or in adding it, becomes a pending error and false, and
// does not reach the caller as an exception.
bool CreateCompositeWnd()
{
    try {
        auto window = std::make_unique<CompositeWnd>();
        window->SetTitle();
        GetMDIClientWindow()->Add(std::move(window),
                                  Preferences().Windows.Composite.NormalPosition);
    } catch (const std::bad_alloc&) {
        cmSetErrorID(
            Message::NoMemoryForRenderingWindow,
            {.Diagnostic = "CompositeWnd_OnCreate failure :", .Code = MVERR_OUT_OF_MEMORY});
        return false;
    }
    return true;
}

} // namespace movra
