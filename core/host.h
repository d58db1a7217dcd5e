// What the document needs from the program around it. All of core/ belongs to the GUI thread.
#pragma once

#include "core/inbetween/settings.h"
#include "platform/message_box.h"

#include <new>
#include <string_view>
#include <utility>

namespace movra {

class ScoreWindow;

/// The preferences that decide what an edit does.
struct EditPreferences {
    bool IsCorrectionPosition = true; ///< Moving a centre leaves the picture where it is.
    bool DoesPasteKeyFrame = true;
    InbetweenInfo Inbetween;
};

/// The base of a service of which the newest object counts, from its construction to its
/// destruction. While there is none, a plain object of the service's class stands in.
template <class Service>
class NewestServes {
public:
    NewestServes() : previous_(std::exchange(newest_, this)) {}
    NewestServes(const NewestServes&) = delete;
    NewestServes& operator=(const NewestServes&) = delete;
    virtual ~NewestServes() { newest_ = previous_; }

    static Service& Newest()
    {
        if (newest_)
            return static_cast<Service&>(*newest_);
        static Service plain;
        return plain;
    }

private:
    static inline NewestServes* newest_ = nullptr;
    NewestServes* previous_;
};

/// This class itself stands for a process with no windows and no user.
class CoreHost : public NewestServes<CoreHost> {
public:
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

    /// Asks the user for cels and imports them into a CelBank of the topmost sheet. With nobody
    /// to ask nothing is imported, which is no failure; a failure is pending.
    virtual bool ImportCels(int /*celBank*/) { return true; }
};

inline CoreHost& Host()
{
    return CoreHost::Newest();
}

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
