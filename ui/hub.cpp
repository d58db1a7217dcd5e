/*
 * Carries refreshes, commands, status text and errors between windows, which it looks up at each
 * call instead of keeping pointers to them.
 */
#include "ui/hub.h"

#include "core/messages/pending_error.h"
#include "ui/windows/mdi_client.h"
#include "ui/windows/tool_window.h"
#include "utility/window/status_bar.h"

#include <QCoreApplication>

namespace movra {

void RefreshViews(SheetChange change)
{
    MDIChildWnd* sheet = FindTopMDIChild(MDIChildKind::Score);
    // Without a sheet nobody is refreshed, which keeps the promise that SheetView::Refresh makes.
    if (!sheet)
        return;
    sheet->Refresh(change);
    for (const MDIChildKind kind :
         {MDIChildKind::Stage, MDIChildKind::ZView, MDIChildKind::Composite}) {
        if (MDIChildWnd* window = FindTopMDIChild(kind))
            window->Refresh(change);
    }
    for (ToolWnd* window : EnumToolWindows())
        window->Refresh(change);
}

QWidget* GetFrameWindow()
{
    return GetMDIClientWindow() ? GetMDIClientWindow()->window() : nullptr;
}

void PostCommand(Command command)
{
    // The event queue takes ownership of the event, so it must come from new. Without a frame the
    // command is dropped.
    if (QWidget* frame = GetFrameWindow())
        QCoreApplication::postEvent(frame, new CommandEvent(command));
}

void ResetStatusBarText()
{
    mvwSetBarText("CoreMovra 5.1");
}

void ShowPendingError()
{
    cmShowErrorMessage(ToWindowHandle(GetFrameWindow()));
}

} // namespace movra
