// The keyboard's way to the Z-view's depth sliders: Up and Down choose a pegbar's row, and Left,
// Right, Page Up and Page Down slide its knob as a drag does.
#include "stage/zview_window.h"

#include "core/score/accessors.h"
#include "ui/windows/focus_stand_in.h"

#include <QScrollBar>

namespace movra {
namespace {

// Page Up and Page Down slide a knob a sixteenth of its track.
constexpr int kDepthPageStep = kZTrackWidth / 16;

// Over the open panel and as many rows as the window can have.
constexpr QRect kDepthKeysPlace(0, 0, kZViewWidth,
                                cmGetZViewPanelHeight(false) + kZViewRowHeight * 27);

} // namespace

void ZViewWnd::MakeDepthKeys()
{
    depthKeys_ = new FocusStandIn(*this, "zViewDepthKeys", kDepthKeysPlace,
                                  {.Frame = [this] { return DepthKeysFrame(); },
                                   .OnArrow = [this](int step) { StepDepth(step); },
                                   .PageStep = kDepthPageStep,
                                   .OnUpOrDown = [this](int step) { ChooseKeyTap(step); }});
}

int ZViewWnd::KeyTap() const
{
    const ScoreHeader& header = cmGetScoreWndInfo(*cmGetScoreWindow()).Score.Header;
    return std::clamp(keyTap_.value_or(header.CurrentTap), 0, header.TapCount - 1);
}

void ZViewWnd::ChooseKeyTap(int step)
{
    if (!cmGetScoreWindow())
        return;
    const int taps = cmGetScoreWndInfo(*cmGetScoreWindow()).Score.Header.TapCount;
    keyTap_ = std::clamp(KeyTap() + step, 0, taps - 1);
    // The row comes into sight.
    const int rows = std::max(cmGetZViewVisibleRows(), 1);
    if (*keyTap_ < FirstRow() || *keyTap_ >= FirstRow() + rows)
        ScrollBar(Qt::Vertical)->setValue(*keyTap_ < FirstRow() ? *keyTap_ : *keyTap_ - rows + 1);
}

void ZViewWnd::StepDepth(int step)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window || slide_)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const int tap = KeyTap();
    const double z = cmGetTapFrame(score, tap, score.Header.CurrentFrame).PositionZ;
    const ZViewRange range = cmCalcZViewRange(score, score.Header.CurrentFrame);
    const SliderDragInfo track = ZViewDepthSlider(range);
    // The place of the value: the last whose value it reaches. A step from a value between two
    // places counts the one below it as the first step down.
    int place = std::clamp(ZViewKnobX(z, range), track.MinimumX, track.MaximumX);
    while (place < track.MaximumX && SliderValueAt(track, place + 1) <= z)
        ++place;
    const bool isOnPlace = SliderValueAt(track, place) == z;
    const int x = std::clamp(step > 0 || isOnPlace ? place + step : place + step + 1,
                             track.MinimumX, track.MaximumX);
    if (SliderValueAt(track, x) == z)
        return;
    try {
        if (!StartSlide(tap))
            return;
        cmMoveSlider(slide_->Knob, x);
        EndSlide();
    } catch (const std::bad_alloc&) {
        FailSlide();
    }
}

QRect ZViewWnd::DepthKeysFrame() const
{
    const ScoreWindow* window = cmGetScoreWindow();
    const int r = window ? KeyTap() - FirstRow() : -1;
    if (r < 0 || r >= cmGetZViewVisibleRows())
        return {};
    // Round the row's slider, its ticks with it.
    return QRect(113, PanelHeight() + 9 + kZViewRowHeight * r, 271, 17);
}

} // namespace movra
