// The calls of utility/feedback.h, in a program that has windows.
//
// Long work runs on the GUI thread and asks mvAbort now and then. That lets the windows paint, and
// hears Esc and the Cancel button. All other input is kept back, and arrives when the work is done.
#pragma once

#include "utility/feedback.h"

#include <memory>

namespace movra {

/// Serves while it lives, which must be inside the life of the QApplication.
MV_EXPORT std::unique_ptr<Feedback> MakeWindowFeedback();

/// Whether the event loop is turning only because long work has asked mvAbort. Timers must then
/// start no work of their own.
MV_EXPORT bool IsInsideLongWork();

/// While one lives, Esc asks to cancel at any time: for work that goes on in steps of the event
/// loop.
class MV_EXPORT AbortListener {
public:
    AbortListener();
    AbortListener(const AbortListener&) = delete;
    AbortListener& operator=(const AbortListener&) = delete;
    ~AbortListener();
};

} // namespace movra
