#include "stage/playback.h"

#include "core/edit/score_window.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "ui/application.h"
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

// Made as playback starts: once memory has run out, a queued call may not be.
QTimer& AfterPlaybackTimer()
{
    static QTimer* const timer = [] {
        auto* made = new QTimer(QCoreApplication::instance());
        made->setSingleShot(true);
        made->callOnTimeout(AfterPlayback);
        return made;
    }();
    return *timer;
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
    QTimer& after = AfterPlaybackTimer();
    playback.Start(
        [&after] {
            if (cmStagePlayTick())
                return true;
            // The timer stops when this answers, so the buttons change after it has.
            after.start(0);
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
    int& current = cmGetScoreWndInfo(*window).Score.Header.CurrentFrame;
    const int shown = current;
    try {
        window->GoToFrame(
            current + 1 < cmGetScoreWndInfo(*window).Score.Header.FrameCount ? current + 1 : 0);
    } catch (const std::bad_alloc&) {
        // Playback stops at the frame that it showed last.
        current = shown;
        Application::FailEvent("cmStagePlayTick failure :", Application::Lost::Views);
        return false;
    }
    StageWnd* stage = cmGetStageWindow();
    const bool isCutShort = stage && stage->TakeCutShort();
    return !isCutShort && !mvAbort();
}

} // namespace movra
