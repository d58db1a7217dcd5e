// Work that goes on in steps of the event loop, as an export and playback do.
#pragma once

#include "utility/window/window_feedback.h"

#include <QTimer>

#include <functional>
#include <optional>

namespace movra {

/// Takes steps whether or not the user does anything, but none under a dialog, a menu or other long
/// work. While it runs, Esc is heard by the step's next mvAbort, unless it is told not to listen.
class StepTimer {
public:
    enum class Esc { Cancels, Ignored };

    explicit StepTimer(Esc esc = Esc::Cancels);

    /// Takes a step at each interval, or as often as it can, until one answers false.
    void Start(std::function<bool()> step, std::chrono::milliseconds interval = {});
    void Stop();
    bool IsRunning() const { return timer_.isActive(); }

private:
    void OnTimeout();

    QTimer timer_;
    std::chrono::milliseconds interval_ = {};
    std::function<bool()> step_;
    std::optional<AbortListener> listener_;
    Esc esc_;
};

} // namespace movra
