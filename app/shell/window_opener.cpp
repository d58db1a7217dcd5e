#include "app/shell/window_opener.h"

#include "app/rendering/composite_window.h"
#include "app/shell/frame_window.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/file/score_files.h"

namespace movra {

namespace {

StepTimer& Playback()
{
    return static_cast<FrameWnd*>(GetFrameWindow())->Playback();
}

// The windows that show the topmost sheet come back with the first sheet, if they were open.
void cmRestoreToolWindows()
{
    const WindowStateInfo& windows = Preferences().Windows;
    if (windows.Stage.Visible && !cmGetStageWindow() && !cmOpenStageWindow(Playback()))
        ShowPendingError();
    if (windows.ZView.Visible && !cmGetZViewWindow() && !cmOpenZViewWindow(Playback()))
        ShowPendingError();
    if (windows.Composite.Visible && !cmGetCompositeWindow() && !CreateCompositeWnd())
        ShowPendingError();
    if (MDIChildWnd* sheet = FindTopMDIChild(MDIChildKind::Score))
        GetMDIClientWindow()->Activate(*sheet);
}

} // namespace

bool OpenDocumentWindow(MDIChildKind kind, const std::string& path)
{
    switch (kind) {
    case MDIChildKind::Score: {
        const bool isOpen = path.empty() ? cmNewScore() : cmCreateNewScore({}, path, true);
        // A new sheet that the user did not want opens nothing else either.
        if (isOpen && FindTopMDIChild(MDIChildKind::Score))
            cmRestoreToolWindows();
        return isOpen;
    }
    case MDIChildKind::Stage:
        return cmOpenStageWindow(Playback());
    case MDIChildKind::ZView:
        return cmOpenZViewWindow(Playback());
    case MDIChildKind::Composite:
        return CreateCompositeWnd();
    }
    return false;
}

} // namespace movra
