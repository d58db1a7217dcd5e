#include "stage/stage_window.h"

#include "core/file/nesting_check.h"
#include "core/messages/pending_error.h"
#include "render/cels/cel_cache.h"
#include "stage/playback.h"
#include "stage/stage_tools.h"
#include "ui/drawing/primitives.h"
#include "ui/hub.h"
#include "ui/windows/mdi_client.h"
#include "ui/windows/zoom.h"
#include "utility/feedback.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace movra {
namespace {

constexpr int kPositionBoxWidth = 120;

StageWindowState& State()
{
    return Preferences().Windows.Stage;
}

int Reduction()
{
    return std::abs(State().Zoom);
}

} // namespace

StageField cmStageNextField(StageField field, bool isForward, bool isPegbarTab)
{
    constexpr int kCount = 9;
    int index = static_cast<int>(field);
    do
        index = (index + (isForward ? 1 : kCount - 1)) % kCount;
    while (!isPegbarTab && static_cast<StageField>(index) == StageField::PositionZ);
    return static_cast<StageField>(index);
}

ParameterID cmGetStageFieldParameter(StageField field, bool isPegbarTab, bool isCamera)
{
    using enum ParameterID;
    constexpr ParameterID kIds[][3] = {{TapPositionX, CameraPositionX, LayerPositionX},
                                       {TapPositionY, CameraPositionY, LayerPositionY},
                                       {TapPositionZ, None, None},
                                       {TapScaleX, CameraScaleX, LayerScaleX},
                                       {TapScaleY, CameraScaleY, LayerScaleY},
                                       {TapRotation, CameraRotation, LayerRotation},
                                       {TapCenterX, CameraCenterX, LayerCenterX},
                                       {TapCenterY, CameraCenterY, LayerCenterY},
                                       {None, None, None}};
    return kIds[static_cast<int>(field)][isPegbarTab ? 0 : isCamera ? 1 : 2];
}

int cmNextShowMode(int showMode, Command command)
{
    const auto exclusive = [&](int bit, int other) {
        return (showMode & bit) != 0 ? showMode & ~bit : (showMode & ~other) | bit;
    };
    switch (command) {
    case Command::BasicView:
        return 0;
    case Command::ShowImage:
        return exclusive(kShowImage, kShowOutline);
    case Command::ShowOutline:
        return exclusive(kShowOutline, kShowImage);
    case Command::ShowKeyframes:
        return exclusive(kShowKeyframes, kShowAllFrames);
    case Command::ShowAllFrames:
        return exclusive(kShowAllFrames, kShowKeyframes);
    case Command::ShowFramePath:
        return showMode ^ kShowFramePath;
    case Command::ShowPegbar:
        return showMode ^ kShowPegbar;
    default:
        return showMode;
    }
}

StageWnd::StageWnd(StepTimer& playback)
    : MDIChildWnd(MDIChildKind::Stage, Qt::Horizontal | Qt::Vertical), playback_(playback)
{
    setObjectName("stage");
    setMinimumSize(400 + kScrollBarSize, 442 + kScrollBarSize);
    if (!NextStageZoom(State().Zoom, true) && State().Zoom != kMinStageZoom)
        State().Zoom = kMinStageZoom;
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

QPoint StageWnd::Scroll() const
{
    return {State().ScrollHorzPos, State().ScrollVertPos};
}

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
    setMaximumSize(most.expandedTo(minimumSize()));
    HoldFrameToLimits();
}

void StageWnd::FitScrollBars()
{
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
    if (render)
        cmDrawStageImage();
    if ((flags & kStagePanel) != 0)
        SyncButtons();
    if ((flags & kStageValues) != 0)
        cmUpdateStageValues();
    if ((flags & kStageTitle) != 0)
        cmSetStageTitle();
    update();
}

void StageWnd::Refresh(SheetChange change)
{
    cmUpdateStageWindow(true, change == SheetChange::Everything ? kStageAll : 0xD);
}

void StageWnd::cmDrawStageImage()
{
    ScoreWindow& window = *cmGetScoreWindow();
    const PreferenceInfo& general = Preferences().General;
    if ((State().ShowMode & kShowImage) != 0 && !cmCheckNestingLoopAndSetErrorID(window)) {
        ShowPendingError();
        State().ShowMode &= ~kShowImage;
        cmSetStageTitle();
    }
    const int width = mvImageGetWidthDirect(image_.Get());
    const int height = mvImageGetHeightDirect(image_.Get());
    MvRect fill = {0, 0, width, height};
    if (playback_.IsRunning()) {
        const QRect view = ViewRect();
        fill = {Scroll().x(), Scroll().y(), std::min(Scroll().x() + view.width(), width),
                std::min(Scroll().y() + view.height(), height)};
    }
    const StageLook look = {Mapping(),
                            State().TabMode,
                            sliderStartFrame_ ? State().ShowMode & ~kShowImage : State().ShowMode,
                            State().ShowKey,
                            general.StageBackColor,
                            general.DoesSaveOutline,
                            general.DoesEffectWhenDrawStage};
    switch (::movra::cmDrawStageImage(cmGetScoreWndInfo(window).Score, look, image_.Get(), fill)) {
    case StageDrawn::Whole:
        break;
    case StageDrawn::Aborted:
        isCutShort_ = true;
        break;
    case StageDrawn::Failed:
        ShowPendingError();
        break;
    }
}

void StageWnd::cmSetStageTitle()
{
    setWindowTitle(MakeZoomTitle(State().Zoom));
}

void StageWnd::cmDrawStageView(QPainter& painter, const QRect& area) const
{
    const QRect view = ViewRect();
    painter.fillRect(view.intersected(area), palette().color(QPalette::Dark));
    const LockedImage image(image_.Get());
    if (!image)
        return;
    const QImage whole(image.Row(0), image.Width(), image.Height(), image.Get()->RowBytes,
                       QImage::Format_RGB888);
    const QRect shown(Scroll(), view.size());
    if (!feedback_) {
        painter.drawImage(view.topLeft(), whole, shown);
        return;
    }
    QImage picture = whole.copy(shown).convertToFormat(QImage::Format_RGB32);
    QImage mask(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter drawing(&mask);
        drawing.translate(-Scroll());
        feedback_(drawing);
    }
    QPainter inverting(&picture);
    inverting.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    inverting.drawImage(0, 0, mask);
    inverting.end();
    painter.drawImage(view.topLeft(), picture);
}

void StageWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (event->rect().intersects(ViewRect()))
        cmDrawStageView(painter, event->rect());
    if (event->rect().top() < kStagePanelHeight)
        cmDrawStagePanel(painter);
    const QRect box(0, height() - kScrollBarSize, kPositionBoxWidth, kScrollBarSize);
    painter.fillRect(box, palette().color(QPalette::Button));
    if (!position_.isEmpty()) {
        const QStringList parts = position_.split('\n');
        cmDrawTextClipped(painter, {2, box.top() + 2, 59}, parts[0], GetControlFont());
        cmDrawTextClipped(painter, {61, box.top() + 2, 120}, parts[1], GetControlFont());
    }
}

void StageWnd::cmDrawStagePosition(std::optional<QPoint> at)
{
    QString text;
    if (at && ViewRect().contains(*at)) {
        const MvPoint stage = ImageToStagePoint(
            {Scroll().x() + at->x(), Scroll().y() + at->y() - kStagePanelHeight}, Mapping());
        text = QString("X : %1\nY : %2").arg(stage.X).arg(stage.Y);
    }
    if (std::exchange(position_, text) != text)
        update(0, height() - kScrollBarSize, kPositionBoxWidth, kScrollBarSize);
}

void StageWnd::focusInEvent(QFocusEvent* /*event*/)
{
    // A click on the view or the panel leaves the keyboard where it was, for the next value.
    if (cmGetScoreWindow())
        cmFocusStageField(focused_);
}

void StageWnd::leaveEvent(QEvent* /*event*/)
{
    cmDrawStagePosition(std::nullopt);
}

void StageWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        cmClickStageContent(event->position().toPoint(), event->modifiers());
}

void StageWnd::cmClickStageContent(QPoint at, Qt::KeyboardModifiers keys)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    if (at.y() < kStagePanelHeight)
        return cmStageControlContent(at);
    if (ViewRect().contains(at))
        drag_ = cmStageViewContent(*this, *window, at, keys);
    // Commands and keys wait until the drag is over; the drag itself hears Shift.
    if (drag_) {
        grabMouse();
        grabKeyboard();
    }
}

void StageWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    cmDrawStagePosition(at);
    if (slider_)
        cmMoveSlider(*slider_, at.x());
    else if (drag_)
        drag_->Move(at, event->modifiers());
}

void StageWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    releaseMouse();
    releaseKeyboard();
    if (slider_) {
        EndSliderDrag();
    } else if (auto drag = std::move(drag_)) {
        drag->End(event->modifiers());
        SetFeedback({});
    }
}

void StageWnd::keyPressEvent(QKeyEvent* event)
{
    if (!drag_)
        return MDIChildWnd::keyPressEvent(event);
    keyReleaseEvent(event);
}

void StageWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (!drag_ || event->key() != Qt::Key_Shift || event->isAutoRepeat())
        return;
    Qt::KeyboardModifiers keys = event->modifiers();
    keys.setFlag(Qt::ShiftModifier, event->type() == QEvent::KeyPress);
    drag_->OnKeys(keys);
}

void StageWnd::cmLensToolProc(std::optional<QPoint> at, bool isZoomingOut)
{
    if (!cmGetScoreWindow())
        return;
    const auto zoom = NextStageZoom(State().Zoom, isZoomingOut);
    if (!zoom)
        return;
    mvTimeCursor();
    const QRect view = ViewRect();
    const QPoint point = at.value_or(view.center()) - view.topLeft();
    OwnedHandle previous;
    if (!MakeStageImage(*zoom, &previous)) {
        // The Stage goes on showing the picture of the zoom that it keeps.
        FailForWantOfMemory("cmLensToolProc failure :");
        return ShowPendingError();
    }
    const StageWindowState before = State();
    try {
        State().Zoom = *zoom;
        const MvPoint size = {mvImageGetWidthDirect(image_.Get()),
                              mvImageGetHeightDirect(image_.Get())};
        const MvPoint scroll = ZoomedScroll({Scroll().x(), Scroll().y()}, {point.x(), point.y()},
                                            isZoomingOut, {view.width(), view.height()}, size);
        State().ScrollHorzPos = scroll.X;
        State().ScrollVertPos = scroll.Y;
        cmGetStageMinMaxInfo();
        FitScrollBars();
        cmUpdateStageWindow(true, kStageAll);
    } catch (const std::bad_alloc&) {
        // What could not be shown at the new zoom is shown at the old one, whose picture is kept.
        image_ = std::move(previous);
        State() = before;
        cmGetStageMinMaxInfo();
        FitScrollBars();
        update();
        throw;
    }
}

void StageWnd::OnStageResized(QSize before)
{
    PreferenceInfo& general = Preferences().General;
    if (!MakeStageImage(State().Zoom)) {
        // The Stage keeps the picture of its old size.
        general.StageWidth = before.width();
        general.StageHeight = before.height();
        cmSetErrorID(Message::NoMemoryForStage,
                     {.Diagnostic = "cmSettingPreference failure :", .Force = true});
        return ShowPendingError();
    }
    State().ScrollHorzPos = 0;
    State().ScrollVertPos = 0;
    cmGetStageMinMaxInfo();
    FitScrollBars();
    cmUpdateStageWindow(true, kStageAll);
}

void StageWnd::OnCommand(Command command)
{
    switch (command) {
    case Command::StagePlay:
        return cmStagePlay(playback_);
    case Command::StageStop:
        return cmStageStop(playback_);
    case Command::StageZoomIn:
    case Command::StageZoomOut:
        return cmLensToolProc(std::nullopt, command == Command::StageZoomOut);
    default:
        if (command >= Command::BasicView && command <= Command::ShowPegbar)
            cmSetStageShowMode(command);
    }
}

void StageWnd::cmSetStageShowMode(Command command)
{
    const int mode = cmNextShowMode(State().ShowMode, command);
    if (mode == State().ShowMode && command != Command::BasicView)
        return;
    State().ShowMode = mode;
    mvTimeCursor();
    cmUpdateStageWindow(true, kStageView | kStagePanel);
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
    return static_cast<StageWnd*>(FindTopMDIChild(MDIChildKind::Stage));
}

} // namespace movra
