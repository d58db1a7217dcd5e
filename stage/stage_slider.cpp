// The Stage's frame slider, under the panel: a drag shows each frame on the Stage at once, and
// tells the other windows of the last one when it ends.
#include "core/values/value_text.h"
#include "stage/drag_math.h"
#include "stage/stage_window.h"
#include "ui/application.h"
#include "ui/drawing/primitives.h"
#include "ui/windows/focus_stand_in.h"

#include <QPainter>

namespace movra {

void StageWnd::cmDrawStageSliderTrack(QPainter& painter, const ScoreHeader& header, ColorRef face,
                                      ColorRef shadow, ColorRef light)
{
    // Everything below is measured from the strip's corner; the restore at the end keeps that
    // shift from the knob, which is drawn in panel coordinates.
    painter.save();
    painter.translate(kSliderStrip);
    cmFillRect(painter, {0, 0, 403, 19}, face);
    cmDrawRoundRect(painter, {43, 6, 361, 12}, shadow, face, {3, 3});
    cmDrawLine(painter, {44, 11}, {358, 11}, light);
    const QFont font = GetControlFont();
    cmDrawTextClipped(painter, {3, 4, 33, TextAlign::Right}, ToQString(cmFrameToText(0, header)),
                      font);
    // Frames count from 0, so a sheet of 24 frames is labelled at the right with the text for
    // frame 23.
    cmDrawTextClipped(painter, {370, 4, 400},
                      ToQString(cmFrameToText(header.FrameCount - 1, header)), font);
    painter.restore();
}

// During a drag the knob stands where the slider put it, which may lie between two frames;
// otherwise its place is worked out from the current frame. Both are offsets from the same origin.
int StageWnd::SliderKnobX(const ScoreHeader& header) const
{
    const bool isDragged = slider_ && slider_->KnobX;
    return kSliderStrip.x() - 1 +
           (isDragged ? *slider_->KnobX : cmStageSliderPos(header.CurrentFrame, header.FrameCount));
}

// x is the knob's middle and top its upper edge: with x 100 and top 50 it spans 93 to 107 and
// narrows to a tip from 99 to 101 at 65.
void StageWnd::cmDrawStageSliderKnob(QPainter& painter, int x, int top)
{
    const int t = top;
    cmDrawPolygon(painter,
                  QPolygon({{x - 7, t},
                            {x + 7, t},
                            {x + 7, t + 9},
                            {x + 1, t + 15},
                            {x - 1, t + 15},
                            {x - 7, t + 9}}),
                  0, 0xCC9966);
    for (const int groove : {x - 3, x - 1, x + 1}) {
        cmDrawLine(painter, {groove, t + 3}, {groove, t + 4}, 0xEFEFEF);
        cmDrawLine(painter, {groove, t + 4}, {groove, t + 8}, 0xCCAF91);
        cmDrawLine(painter, {groove + 1, t + 4}, {groove + 1, t + 9}, 0xE35209);
    }
    cmDrawLine(painter, {x - 6, t + 1}, {x - 6, t + 9}, 0xCCAF91);
    cmDrawLine(painter, {x - 6, t + 1}, {x + 6, t + 1}, 0xCCAF91);
    cmDrawLine(painter, {x + 6, t + 1}, {x + 6, t + 9}, 0xCC7B2B);
    cmDrawLine(painter, {x - 5, t + 10}, {x - 1, t + 14}, 0xCC7B2B);
    cmDrawLine(painter, {x - 1, t + 14}, {x + 1, t + 14}, 0xCC7B2B);
    cmDrawLine(painter, {x + 1, t + 14}, {x + 5, t + 10}, 0xCC7B2B);
}

void StageWnd::MakeSliderKeys()
{
    // The arrows step as the frame buttons do, and tell the other windows at once.
    sliderKeys_ = new FocusStandIn(
        *this, "stageSlider", {kSliderStrip, QSize(404, 20)},
        {.Frame = [] { return QRect(kSliderStrip + QPoint(35, 1), QSize(334, 18)); },
         .OnArrow =
             [](int step) {
                 // A negative step goes back a frame, and another value goes forward; without a
                 // window the key does nothing.
                 if (ScoreWindow* window = cmGetScoreWindow())
                     step < 0 ? window->cmPrevFrame(false) : window->cmNextFrame(false);
             }});
}

// The drag's OnValue calls this for each value. It sets the header's frame directly instead of
// through GoToFrame, and refreshes just the Stage's view and values.
void StageWnd::cmStageFrameSliderValue(int frame)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    ScoreHeader& header = cmGetScoreWndInfo(*window).Score.Header;
    if (frame != header.CurrentFrame) {
        header.CurrentFrame = frame;
        cmUpdateStageWindow(true, kStageView | kStageValues);
    }
    // Repainted even when the frame is the same, since the knob can move a few pixels within one
    // frame.
    update(kSliderStrip.x(), kSliderStrip.y(), 404, 20);
}

// Needs an open score window, which it uses without a check.
void StageWnd::StartSliderDrag(QPoint at)
{
    const ScoreHeader& header = cmGetScoreWndInfo(*cmGetScoreWindow()).Score.Header;
    // Noted before anything here can run out of memory, so that FailSliderDrag has a frame to go
    // back to.
    sliderStartFrame_ = header.CurrentFrame;
    grabMouse();
    try {
        slider_ = StageFrameSlider(header.FrameCount);
        // Set before the first move, so that the press itself already shows the frame under the
        // cursor.
        slider_->OnValue = [this](int /*x*/, int frame) { cmStageFrameSliderValue(frame); };
        cmMoveSlider(*slider_, at.x());
    } catch (const std::bad_alloc&) {
        FailSliderDrag();
    }
}

void StageWnd::MoveSliderDrag(QPoint at)
{
    try {
        cmMoveSlider(*slider_, at.x());
    } catch (const std::bad_alloc&) {
        FailSliderDrag();
    }
}

// Must follow StartSliderDrag, which fills the start frame read here. Dropping the slider first
// lets SliderKnobX place the knob by the frame again.
void StageWnd::EndSliderDrag()
{
    slider_.reset();
    const int start = *sliderStartFrame_;
    try {
        if (ScoreWindow* window = cmGetScoreWindow()) {
            int& current = cmGetScoreWndInfo(*window).Score.Header.CurrentFrame;
            // The start frame is put back first, so that GoToFrame makes the whole change itself:
            // after a drag from 3 to 10, the header says 3 when GoToFrame(10) is called.
            const int frame = std::exchange(current, start);
            window->GoToFrame(frame);
        }
        // Cleared only once GoToFrame has succeeded; if that runs out of memory, FailSliderDrag
        // still finds the start frame.
        sliderStartFrame_.reset();
        cmUpdateStageWindow(true, 0xD);
    } catch (const std::bad_alloc&) {
        FailSliderDrag();
    }
}

// The drag ends where it began: at the frame that was current, with the picture shown again.
void StageWnd::FailSliderDrag() noexcept
{
    releaseMouse();
    slider_.reset();
    // The exchange empties the start frame, so a second call leaves the sheet's frame alone.
    if (const auto start = std::exchange(sliderStartFrame_, std::nullopt)) {
        if (ScoreWindow* window = cmGetScoreWindow())
            cmGetScoreWndInfo(*window).Score.Header.CurrentFrame = *start;
    }
    Application::FailEvent("cmStageControlContent cmMoveSlider failure :",
                           Application::Lost::Views);
}

} // namespace movra
