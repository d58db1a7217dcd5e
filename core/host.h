// What the document needs from the program around it. All of core/ belongs to the GUI thread.
#pragma once

#include "core/inbetween/settings.h"
#include "platform/handles.h"

#include <new>
#include <string_view>

namespace movra {

class ScoreWindow;

/// The icon and buttons of a message box.
enum class MessageBox { Warning, YesNo, YesNoCancel };

/// The button that ended a message box; None when nothing was shown.
enum class Answer { None = -1, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

/// The preferences that decide what an edit does.
struct EditPreferences {
    bool IsCorrectionPosition = true; ///< Moving a centre leaves the picture where it is.
    bool DoesPasteKeyFrame = true;
    InbetweenInfo Inbetween;
};

/// Serves the document from its construction to its destruction; the newest one counts.
/// This class itself stands for a process with no windows and no user.
class CoreHost {
public:
    CoreHost();
    CoreHost(const CoreHost&) = delete;
    CoreHost& operator=(const CoreHost&) = delete;
    virtual ~CoreHost();

    virtual MvWindow GetFrameWindow() { return nullptr; }

    /// The topmost X-sheet window, if any.
    virtual ScoreWindow* GetScoreWindow() { return nullptr; }

    /// Shows a modal message box. With no user, the text goes to standard error and questions are
    /// answered with No.
    virtual Answer ShowMessage(MvWindow owner, std::string_view title, std::string_view text,
                               MessageBox box);

    /// Frees one cached cel image; false when none is left to free.
    virtual bool PurgeCelCache() { return false; }

    virtual EditPreferences GetEditPreferences() { return {}; }

private:
    CoreHost* previous_;
};

CoreHost& Host();

/// Runs `work` again, after freeing a cached cel, each time that it runs out of memory.
/// False when it still does with no cel left.
template <class Work>
bool RetryWithMoreMemory(Work work)
{
    while (true) {
        try {
            work();
            return true;
        } catch (const std::bad_alloc&) {
            if (!Host().PurgeCelCache())
                return false;
        }
    }
}

} // namespace movra
