// How windows reach each other without knowing each other. All of ui/ belongs to the GUI thread.
#pragma once

#include "ui/command.h"

#include <QEvent>

#include <new>

class QWidget;

namespace movra {

/// How much of the topmost X-sheet may have changed; each takes in those before it.
enum class SheetChange {
    Frame,      ///< Another frame is the current one.
    Values,     ///< Cells, or what else is current.
    Everything, ///< Its shape, or which sheet it is.
};

/// A window that shows the topmost X-sheet.
class SheetView {
public:
    virtual ~SheetView() = default;

    /// Is called only while a sheet is open.
    virtual void Refresh(SheetChange /*change*/) {}
};

/// Refreshes the topmost X-sheet's own window, and every other that shows it.
void RefreshViews(SheetChange change);

/// The program's main window; null before there is one.
QWidget* GetFrameWindow();

/// Has the frame carry a command out, if it is enabled, when the present event has been handled.
void PostCommand(Command command);

/// What the frame is sent for that.
struct CommandEvent : QEvent {
    static constexpr Type kType = User;

    explicit CommandEvent(Command command) : QEvent(kType), Id(command) {}

    Command Id;
};

/// Puts the text back that the status bar shows when it has nothing to say.
void ResetStatusBarText();

/// Shows the pending error, if there is one, over the frame.
void ShowPendingError();

/// Does what Qt asks of a window as it lays out, shows or activates it, which must not throw. What
/// runs out of memory is left undone until Qt asks again.
template <class Work>
void IfMemoryAllows(Work work) noexcept
{
    try {
        work();
    } catch (const std::bad_alloc&) {
    }
}

} // namespace movra
