/*
 * Hands the plain C calls to the current Feedback object. Objects form a chain through previous_,
 * so they must be destroyed in the reverse order of their construction.
 */
#include "utility/feedback.h"

#include <atomic>

namespace movra {
namespace {

// Set before any constructor runs, so that noDisplay's constructor, which makes itself current, is
// not overwritten later.
constinit std::atomic<Feedback*> current = nullptr;
Feedback noDisplay;

// Feedback is a courtesy: the work goes on when there is no memory to show it.
template <class Result, class... Parameters, class... Arguments>
Result Forward(Result (Feedback::*call)(Parameters...), Arguments... arguments)
{
    // A throw ends here and gives a zero result, so mvAbort then answers that nothing was
    // cancelled.
    return Guarded(nullptr, [&] { return (current.load()->*call)(arguments...); });
}

} // namespace

Feedback::Feedback() : previous_(current.exchange(this)) {}

Feedback::~Feedback()
{
    current = previous_;
}

} // namespace movra

using namespace movra;

int mvAbort()
{
    return Forward(&Feedback::IsAbortRequested);
}

void mvCreateBar_E(const char* caption, int stepCount, int canCancel)
{
    Forward(&Feedback::OpenBar, caption, stepCount, canCancel != 0);
}

void mvBarStep()
{
    Forward(&Feedback::StepBar);
}

void mvDeleteBar()
{
    Forward(&Feedback::CloseBar);
}

void mvTimeCursor()
{
    Forward(&Feedback::ShowBusyCursor);
}

void mvMessageBeep()
{
    Forward(&Feedback::Beep);
}

int mvGetKeyState(MvKey key)
{
    return Forward(&Feedback::IsKeyHeld, key);
}

void mvDrawSplashWindowString(const char* text)
{
    Forward(&Feedback::ShowSplashText, text);
}
