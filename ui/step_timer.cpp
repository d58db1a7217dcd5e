/*
 * Runs a stored step from a QTimer until it answers false or Stop is called. Each timeout either
 * holds off, at a slower interval, or takes one step. Start replaces the step, and a step may call
 * it from inside itself.
 */
#include "ui/step_timer.h"

#include "ui/application.h"
#include "ui/common_dialog.h"

#include <QApplication>

namespace movra {

StepTimer::StepTimer(Esc esc) : esc_(esc)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.callOnTimeout([this] { OnTimeout(); });
}

void StepTimer::Start(std::function<bool()> step, std::chrono::milliseconds interval)
{
    step_ = std::move(step);
    interval_ = interval;
    if (esc_ == Esc::Cancels)
        listener_.emplace();
    timer_.start(interval);
}

void StepTimer::Stop()
{
    timer_.stop();
    listener_.reset();
}

void StepTimer::OnTimeout()
{
    // Waiting must not keep a processor busy.
    constexpr std::chrono::milliseconds kWaitingInterval(50);
    const bool mustWait =
        IsInsideLongWork() || IsOwnDialogOpen() || QApplication::activePopupWidget();
    // Setting the interval of a running timer restarts its wait, so that is done only on a change.
    if (const auto interval = mustWait ? kWaitingInterval : interval_;
        interval != timer_.intervalAsDuration())
        timer_.setInterval(interval);
    if (mustWait)
        return;
    // The step runs out of its place, since it may start other work there.
    std::function<bool()> step = std::exchange(step_, nullptr);
    // Stays false if the step fails before it returns, which ends the run.
    bool goesOn = false;
    FailOnlyThisEvent(kEventFailure, [&] { goesOn = step(); });
    if (!step_)
        step_ = std::move(step);
    if (!goesOn)
        Stop();
}

} // namespace movra
