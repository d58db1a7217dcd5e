// How work that knows no window shows that it is going on, and hears that it should stop.
// Only mvAbort may be called from a worker thread.
#pragma once

#include "utility/export.h"

typedef enum MvKey { MV_KEY_SHIFT = 0x10, MV_KEY_CONTROL = 0x11, MV_KEY_ALT = 0x12 } MvKey;

/// Whether the user has asked to cancel, with Esc or a progress bar's Cancel button.
MV_API int mvAbort(void);

/// Shows a progress bar until the matching mvDeleteBar; mvBarStep advances it by one step.
MV_API void mvCreateBar_E(const char* caption, int stepCount, int canCancel);
MV_API void mvBarStep(void);
MV_API void mvDeleteBar(void);

/// Shows the busy cursor until the program next waits for input.
MV_API void mvTimeCursor(void);

/// Sounds the signal for a refused action.
MV_API void mvMessageBeep(void);

/// Whether a modifier key is held.
MV_API int mvGetKeyState(MvKey key);

/// Shows a line of progress in the splash window, while there is one.
MV_API void mvDrawSplashWindowString(const char* text);

#ifdef __cplusplus
namespace movra {

/// Receives the calls above from its construction to its destruction; the newest one counts.
/// This class itself stands for a process with no display: it shows nothing and never cancels.
class MV_EXPORT Feedback {
public:
    Feedback();
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;
    virtual ~Feedback();

    virtual bool IsAbortRequested() { return false; }
    virtual void OpenBar(const char* /*caption*/, int /*stepCount*/, bool /*canCancel*/) {}
    virtual void StepBar() {}
    virtual void CloseBar() {}
    virtual void ShowBusyCursor() {}
    virtual void Beep() {}
    virtual bool IsKeyHeld(MvKey /*key*/) { return false; }
    virtual void ShowSplashText(const char* /*text*/) {}

private:
    Feedback* previous_;
};

} // namespace movra
#endif
