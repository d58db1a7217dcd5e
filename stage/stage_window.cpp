// The Stage window: the picture of the stage, how it is drawn and scrolled, the window's size,
// and its opening.
#include "stage/stage_window.h"

#include "core/file/nesting_check.h"
#include "core/messages/pending_error.h"
#include "render/cels/cel_cache.h"
#include "stage/playback.h"
#include "stage/stage_tools.h"
#include "ui/application.h"
#include "ui/hub.h"
#include "ui/windows/mdi_client.h"
#include "ui/windows/zoom.h"

namespace movra {
namespace {

// Keeps a 24-bit picture of the whole stage at the current zoom, renders the topmost sheet into it
// and shows the scrolled part. Zoom, scroll position and display mode live in the preferences,
// which are handed out by reference, so a change made here outlasts the window.
// cmUpdateStageWindow renders, brings the controls up to date and asks for a repaint. The picture
// must exist before size limits and scroll bars are worked out, since both are measured from it.
// When memory is too short for rendering, a timer tries again later.
StageWindowState& State()
{
    return Preferences().Windows.Stage;
}

// The size of the zoom, whatever its sign, is the divisor from stage to picture: at -2, a stage
// 1280 wide gets a picture 640 wide.
int Reduction()
{
    return std::abs(State().Zoom);
}

} // namespace

StageWnd::StageWnd(StepTimer& playback)
    : MDIChildWnd(MDIChildKind::Stage, Qt::Horizontal | Qt::Vertical), playback_(playback)
{
    setObjectName("stage");
    // Leaves the view at least 400 by 300, since 142 of the 442 belong to the panel.
    setMinimumSize(400 + kScrollBarSize, 442 + kScrollBarSize);
    pictureRetry_.setSingleShot(true);
    pictureRetry_.callOnTimeout(this, [this] { RetryPicture(); });
    // A stored zoom that NextStageZoom cannot step from is replaced, unless it is kMinStageZoom
    // itself.
    if (!NextStageZoom(State().Zoom, true) && State().Zoom != kMinStageZoom)
        State().Zoom = kMinStageZoom;
    // The second try also stores the smaller zoom. If that fails too, the exception reaches
    // cmOpenStageWindow, and there is no window.
    if (!MakeStageImage(State().Zoom) && !MakeStageImage(State().Zoom = kMinStageZoom))
        throw std::bad_alloc();
    cmGetStageMinMaxInfo();
    CreateControls();
}

StageWnd::~StageWnd()
{
    // Playback ends with the window, unless the frame, which runs it, is going itself.
    if (GetMDIClientWindow())
        cmStageStop(playback_);
}

bool StageWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Where the window stands is kept for the next time that it opens.
    if (watched == parentWidget() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        State().NormalPosition = parentWidget()->geometry();
    return MDIChildWnd::eventFilter(watched, event);
}

void StageWnd::showEvent(QShowEvent* /*event*/)
{
    // The filter is what lets eventFilter see the frame's moves. Showing the window again is
    // harmless, since Qt does not install the same filter twice.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    IfMemoryAllows([this] { cmGetStageMinMaxInfo(); });
}

bool StageWnd::MakeStageImage(int zoom, OwnedHandle* previous)
{
    const PreferenceInfo& general = Preferences().General;
    const int r = std::abs(zoom);
    // A cached cel gives way to the picture, as long as there are any. The old picture stays
    // until there is a new one.
    OwnedHandle made;
    do {
        int err = 0;
        // A tiny stage still gets one pixel each way: 5 / 6 is 0, and becomes 1. The depth of 24
        // bits is what cmDrawStageView expects when it wraps the rows as RGB888.
        made = OwnedHandle(mvImageCreate(std::max(general.StageWidth / r, 1),
                                         std::max(general.StageHeight / r, 1), 24, &err));
    } while (!made && cmPurgeCelCache());
    if (!made)
        return false;
    if (previous)
        *previous = std::move(image_);
    image_ = std::move(made);
    return true;
}

StageMapping StageWnd::Mapping() const
{
    const PreferenceInfo& general = Preferences().General;
    return {Reduction(), {general.StageCenterX, general.StageCenterY}};
}

QRect StageWnd::ViewRect() const
{
    return {0, kStagePanelHeight, width() - kScrollBarSize,
            height() - kScrollBarSize - kStagePanelHeight};
}

QRect StageWnd::cmGetStagePanelRect() const
{
    return {0, 0, width(), kStagePanelHeight};
}

QRect StageWnd::cmGetStagePositionRect() const
{
    return {0, height() - kScrollBarSize, kPositionBoxWidth, kScrollBarSize};
}

QPoint StageWnd::Scroll() const
{
    return {State().ScrollHorzPos, State().ScrollVertPos};
}

// The scroll bars decide how far the view can go, and their answer is stored, not the wish. A
// caller that asks for 50 where only 20 are left gets 20 back.
QPoint StageWnd::ScrollBy(QPoint delta)
{
    const QPoint before = Scroll();
    const QSize image(mvImageGetWidthDirect(image_.Get()), mvImageGetHeightDirect(image_.Get()));
    const QPoint after = UpdateMDIChildScrollBars(before + delta, image, ViewRect().size());
    State().ScrollHorzPos = after.x();
    State().ScrollVertPos = after.y();
    if (after != before)
        update(ViewRect());
    return after - before;
}

void StageWnd::cmGetStageMinMaxInfo()
{
    // The window grows no larger than the whole picture with its panel and bars.
    const QSize most(mvImageGetWidthDirect(image_.Get()) + kScrollBarSize,
                     mvImageGetHeightDirect(image_.Get()) + kScrollBarSize + kStagePanelHeight);
    // A picture smaller than the least window would otherwise put the maximum below the minimum.
    setMaximumSize(most.expandedTo(minimumSize()));
    HoldFrameToLimits();
}

void StageWnd::FitScrollBars()
{
    // A scroll by nothing still fits the stored position to the view's new size.
    ScrollBy({0, 0});
    PlaceMDIChildScrollBars(kPositionBoxWidth, kStagePanelHeight);
}

void StageWnd::OnScroll(Qt::Orientation orientation, int position)
{
    (orientation == Qt::Horizontal ? State().ScrollHorzPos : State().ScrollVertPos) = position;
    update(ViewRect());
}

void StageWnd::resizeEvent(QResizeEvent* /*event*/)
{
    FitScrollBars();
}

void StageWnd::SetFeedback(std::function<void(QPainter& mask)> draw)
{
    feedback_ = std::move(draw);
    update(ViewRect());
}

void StageWnd::cmUpdateStageWindow(bool render, int flags)
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    // Rendering goes first, because it may switch the images off in ShowMode, and the buttons
    // synchronised next show that mode.
    if (render)
        cmDrawStageImage();
    if ((flags & kStagePanel) != 0)
        SyncButtons();
    if ((flags & kStageValues) != 0)
        cmUpdateStageValues();
    if ((flags & kStageTitle) != 0)
        cmSetStageTitle();
    // The whole window is repainted, so kStageView and kStageSlider need no step of their own.
    update();
}

void StageWnd::Refresh(SheetChange change)
{
    // 0xD is the view, the values and the slider (1 + 4 + 8); the buttons and the title stay as
    // they are.
    cmUpdateStageWindow(true, change == SheetChange::Everything ? kStageAll : 0xD);
}

void StageWnd::cmDrawStageImage()
{
    // The caller must have made sure that there is a sheet, as cmUpdateStageWindow does.
    ScoreWindow& window = *cmGetScoreWindow();
    const PreferenceInfo& general = Preferences().General;
    bool showsImage = (State().ShowMode & kShowImage) != 0;
    if (showsImage && !cmCheckNestingLoopAndSetErrorID(window)) {
        showsImage = false;
        // Want of memory leaves the picture out for now; a loop or a missing sheet, for good.
        if (!LosePicture()) {
            ShowPendingError();
            State().ShowMode &= ~kShowImage;
            cmSetStageTitle();
        }
    }
    const int width = mvImageGetWidthDirect(image_.Get());
    const int height = mvImageGetHeightDirect(image_.Get());
    MvRect fill = {0, 0, width, height};
    // During playback only the visible part is rendered, cut at the picture's edge: scrolled by
    // 100 in a view 400 wide, a picture 450 wide is filled from 100 to 450.
    if (playback_.IsRunning()) {
        const QRect view = ViewRect();
        fill = {Scroll().x(), Scroll().y(), std::min(Scroll().x() + view.width(), width),
                std::min(Scroll().y() + view.height(), height)};
    }
    // While the slider is dragged, or after the check above has failed, the images are left out of
    // this rendering only; the stored ShowMode is not touched here.
    const StageLook look = {Mapping(),
                            State().TabMode,
                            sliderStartFrame_ || !showsImage ? State().ShowMode & ~kShowImage
                                                             : State().ShowMode,
                            State().ShowKey,
                            general.StageBackColor,
                            general.DoesSaveOutline,
                            general.DoesEffectWhenDrawStage};
    // The qualified name is needed because this method hides the free function of the same name.
    switch (::movra::cmDrawStageImage(cmGetScoreWndInfo(window).Score, look, image_.Get(), fill)) {
    case StageDrawn::Whole:
        // A picture made without the images after a failed check does not show that memory is
        // back, so the flag stays.
        if (showsImage)
            isPictureLost_ = false;
        break;
    case StageDrawn::Aborted:
        isCutShort_ = true;
        break;
    case StageDrawn::Failed:
        if (!LosePicture())
            ShowPendingError();
        break;
    }
}

bool StageWnd::LosePicture()
{
    // The error is still pending when this answers false, and the caller shows it.
    if (cmGetErrorID() != Message::NoMemoryForRendering)
        return false;
    // The user has been told already while it stays lost.
    if (std::exchange(isPictureLost_, true))
        cmClearErrorID();
    else
        ShowPendingError();
    // Starting the single-shot timer again only puts it off, so several losses in a row lead to
    // one retry.
    pictureRetry_.start(Application::kRetryInterval);
    return true;
}

void StageWnd::RetryPicture()
{
    bool isDrawn = false;
    IfMemoryAllows([&] {
        cmUpdateStageWindow(true, kStageView);
        isDrawn = true;
    });
    // This covers an exception on the way. A rendering that merely runs short again has restarted
    // the timer through LosePicture.
    if (!isDrawn)
        pictureRetry_.start(Application::kRetryInterval);
}

void StageWnd::cmSetStageTitle()
{
    setWindowTitle(MakeZoomTitle(State().Zoom));
}

void StageWnd::OnStageResized(QSize before)
{
    PreferenceInfo& general = Preferences().General;
    // The preferences already hold the new size, which is what the picture is made from. On
    // failure image_ is untouched, so putting back the old size makes the two agree again.
    if (!MakeStageImage(State().Zoom)) {
        // The Stage keeps the picture of its old size.
        general.StageWidth = before.width();
        general.StageHeight = before.height();
        cmSetErrorID(Message::NoMemoryForStage,
                     {.Diagnostic = "cmSettingPreference failure :", .Force = true});
        return ShowPendingError();
    }
    // Set before FitScrollBars, which starts from the stored position.
    State().ScrollHorzPos = 0;
    State().ScrollVertPos = 0;
    cmGetStageMinMaxInfo();
    FitScrollBars();
    cmUpdateStageWindow(true, kStageAll);
}

bool cmOpenStageWindow(StepTimer& playback)
{
    StageWnd* shown = nullptr;
    try {
        auto stage = std::make_unique<StageWnd>(playback);
        QRect frame = State().NormalPosition;
        if (frame.isEmpty())
            frame = {QPoint(0, 0),
                     stage->minimumSize().grownBy(GetMDIClientWindow()->FrameMargins())};
        StageWnd& added = *stage;
        GetMDIClientWindow()->Add(std::move(stage), frame);
        // From here the client window owns the Stage, and a failure must destroy it there. Before,
        // `shown` is null and the unique_ptr cleans up.
        shown = &added;
        shown->cmUpdateStageWindow(true, kStageAll);
        shown->cmFocusStageField(shown->FocusedField());
    } catch (const std::bad_alloc&) {
        if (shown)
            GetMDIClientWindow()->Destroy(*shown);
        cmSetErrorID(Message::NoMemoryForStage,
                     {.Diagnostic = "StageWnd_OnCreate failure :", .Code = MVERR_OUT_OF_MEMORY});
        return false;
    }
    return true;
}

StageWnd* cmGetStageWindow()
{
    // The cast rests on the constructor, which gives this kind to the window.
    return static_cast<StageWnd*>(FindTopMDIChild(MDIChildKind::Stage));
}

} // namespace movra
