#include "stage/playback.h"

#include "core/edit/score_window.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "utility/feedback.h"

namespace movra {
namespace {

void ShowPlayback()
{
    if (StageWnd* stage = cmGetStageWindow())
        stage->OnPlaybackChanged();
    if (ZViewWnd* zView = cmGetZViewWindow())
        zView->SyncButtons();
}

void AfterPlayback()
{
    ShowPlayback();
    if (StageWnd* stage = cmGetStageWindow())
        stage->cmUpdateStageWindow(true, kStageView | kStageSlider);
}

} // namespace

void cmStagePlay(StepTimer& playback)
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (playback.IsRunning() || !window)
        return;
    const int rate = std::max(cmGetScoreWndInfo(*window).Score.Header.FrameRate, 1);
    if (StageWnd* stage = cmGetStageWindow())
        stage->TakeCutShort();
    playback.Start(
        [] {
            if (cmStagePlayTick())
                return true;
            // The timer stops when this answers, so the buttons change after it has.
            QTimer::singleShot(0, AfterPlayback);
            return false;
        },
        std::chrono::milliseconds(1000 / rate));
    ShowPlayback();
}

void cmStageStop(StepTimer& playback)
{
    if (!playback.IsRunning())
        return;
    playback.Stop();
    AfterPlayback();
}

bool cmStagePlayTick()
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return false;
    // Drawing the next frame hears a cancel as well, and would take a pending Esc for itself.
    if (mvAbort())
        return false;
    const ScoreHeader& header = cmGetScoreWndInfo(*window).Score.Header;
    window->GoToFrame(header.CurrentFrame + 1 < header.FrameCount ? header.CurrentFrame + 1 : 0);
    StageWnd* stage = cmGetStageWindow();
    const bool isCutShort = stage && stage->TakeCutShort();
    return !isCutShort && !mvAbort();
}

} // namespace movra
