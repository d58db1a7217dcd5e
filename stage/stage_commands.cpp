// The Stage's commands: playback, the zoom, and the display modes.
#include "core/messages/pending_error.h"
#include "stage/playback.h"
#include "stage/stage_window.h"
#include "ui/application.h"
#include "utility/feedback.h"

namespace movra {
namespace {

// A reference into the preferences: assigning through it changes the kept settings at once.
StageWindowState& State()
{
    return Preferences().Windows.Stage;
}

} // namespace

int cmNextShowMode(int showMode, Command command)
{
    // Switches a bit, and clears its rival only when switching on. With the outline shown,
    // ShowImage leaves the image without the outline; a second ShowImage leaves neither. Other
    // bits, such as kShowPegbar, are untouched.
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

void StageWnd::cmLensToolProc(std::optional<QPoint> at, bool isZoomingOut)
{
    if (!cmGetScoreWindow())
        return;
    // At either end of the zoom range there is no next code, and nothing happens.
    const auto zoom = NextStageZoom(State().Zoom, isZoomingOut);
    if (!zoom)
        return;
    mvTimeCursor();
    const QRect view = ViewRect();
    // Without a point the zoom is about the middle of the view. The point is made relative to the
    // view's corner, as ZoomedScroll expects.
    const QPoint point = at.value_or(view.center()) - view.topLeft();
    OwnedHandle previous;
    if (!MakeStageImage(*zoom, &previous)) {
        // The Stage goes on showing the picture of the zoom that it keeps.
        FailForWantOfMemory("cmLensToolProc failure :");
        return ShowPendingError();
    }
    // Copied before the zoom and scroll change, so that the handler can put back the settings that
    // belong to the previous picture.
    const StageWindowState before = State();
    try {
        State().Zoom = *zoom;
        const MvPoint size = {mvImageGetWidthDirect(image_.Get()),
                              mvImageGetHeightDirect(image_.Get())};
        // Uses the scroll from before the zoom but the size of the new picture, so it must come
        // after MakeStageImage and before the scroll is stored.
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
        // Picture and settings go back together; one without the other would show a picture at the
        // wrong zoom.
        State() = before;
        // Refitting the scroll bars may need memory too, so it is tried separately, and the
        // repaint is asked for either way.
        IfMemoryAllows([this] {
            cmGetStageMinMaxInfo();
            FitScrollBars();
        });
        update();
        Application::FailEvent("cmLensToolProc failure :");
    }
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
        // Relies on the display commands standing together in the enumeration. Another command
        // placed between these two would come here as well, and cmNextShowMode would leave the
        // mode as it is.
        if (command >= Command::BasicView && command <= Command::ShowPegbar)
            cmSetStageShowMode(command);
    }
}

void StageWnd::cmSetStageShowMode(Command command)
{
    const int mode = cmNextShowMode(State().ShowMode, command);
    // BasicView redraws even when the mode is 0 already; the others stop if nothing changes.
    if (mode == State().ShowMode && command != Command::BasicView)
        return;
    State().ShowMode = mode;
    mvTimeCursor();
    cmUpdateStageWindow(true, kStageView | kStagePanel);
}

} // namespace movra
