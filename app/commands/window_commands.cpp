/*
 * Toggles the stage, Z view and composite windows through one shared function, which gets the
 * window's kind and a reference to its visibility preference.
 */
#include "app/commands/window_commands.h"

#include "app/shell/frame_window.h"
#include "ui/windows/mdi_client.h"

namespace movra {
namespace {

void ToggleWindow(FrameWnd& frame, MDIChildKind kind, bool& visible)
{
    MDIChildWnd* window = FindTopMDIChild(kind);
    // A failed opening leaves the preference as it was, since false || visible is just visible; a
    // successful one sets it to true.
    if (!window)
        visible = frame.OpenWindow(kind) || visible;
    else if (window != GetActiveMDIChild())
        GetMDIClientWindow()->Activate(*window);
    else
        GetMDIClientWindow()->Close(*window);
}

} // namespace

void cmToggleStageWindow(FrameWnd& frame)
{
    ToggleWindow(frame, MDIChildKind::Stage, Preferences().Windows.Stage.Visible);
}

void cmToggleZViewWindow(FrameWnd& frame)
{
    ToggleWindow(frame, MDIChildKind::ZView, Preferences().Windows.ZView.Visible);
}

void cmToggleCompositeWindow(FrameWnd& frame)
{
    ToggleWindow(frame, MDIChildKind::Composite, Preferences().Windows.Composite.Visible);
}

} // namespace movra
