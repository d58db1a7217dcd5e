/*
 * Runs the Render menu's commands on the topmost sheet. cmRenderCommand picks the function, or
 * passes a command it does not know to the Rendering window. A render first makes the sheet's
 * image fit the camera, then composites a copy of the score into it while the window, if there is
 * one, shows the tiles. The settings command edits a copy too, and writes it back only if it
 * changed, which costs the sheet its undo.
 */
#include "app/rendering/render_commands.h"

#include "app/commands/window_commands.h"
#include "app/rendering/composite_window.h"
#include "app/rendering/render_setting_dialog.h"
#include "core/edit/undo.h"
#include "core/file/nesting_check.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "render/compose/compositor.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <chrono>

namespace movra {
namespace {

// Keeps the tiles that workers have not finished from being read.
class ComposingScope {
public:
    // The view may be null, since a render also runs with no Rendering window; the scope then does
    // nothing.
    explicit ComposingScope(CompositeWnd* view) : view_(view)
    {
        if (view_)
            view_->SetComposing(true);
    }
    // A copy would clear the flag when it ended, while the render was still going on.
    ComposingScope(const ComposingScope&) = delete;
    ComposingScope& operator=(const ComposingScope&) = delete;
    ~ComposingScope()
    {
        if (view_)
            view_->SetComposing(false);
    }

private:
    CompositeWnd* view_;
};

// A sheet is given its rendering image when its window opens; one of another size is made again.
bool FitRenderImage(ScoreWndInfo& sheet)
{
    // The camera's size decides: a 640 x 480 image is replaced once the camera is 720 x 486.
    const ScoreHeader header = cmGetScoreHeader(sheet.Score);
    const MemHandle image = sheet.RenderImage.Get();
    if (mvImageGetWidthDirect(image) == header.CameraWidth &&
        mvImageGetHeightDirect(image) == header.CameraHeight)
        return true;
    OwnedHandle made(mvImageCreate(header.CameraWidth, header.CameraHeight, 32, nullptr));
    // The old image is let go only after the new one exists, so a failure here leaves the sheet
    // with the image it had.
    if (!made)
        return FailForWantOfMemory("cmRenderCurrentFrame mvImageCreate failure :");
    sheet.RenderImage = std::move(made);
    // The old position might lie outside the new image.
    sheet.RenderScroll = {0, 0};
    return true;
}

} // namespace

bool cmRenderCurrentFrame(FrameWnd& frame)
{
    ScoreWindow& window = *cmGetScoreWindow();
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    CompositeWnd* view = cmGetCompositeWindow();
    mvTimeCursor();
    if (view && view != GetActiveMDIChild())
        cmToggleCompositeWindow(frame);

    // The time in the title includes the checks and the making of a new image, not the compositing
    // alone.
    const auto start = std::chrono::steady_clock::now();
    // Cleared first, so that an error pending afterwards comes from this render.
    cmClearErrorID();
    if (!cmCheckNestingLoopAndSetErrorID(window) || !FitRenderImage(sheet))
        return false;
    // The image may just have changed size, so the scroll bars are fitted before the first tile is
    // shown.
    if (view)
        view->SetScrollRanges();
    bool isDone = false;
    try {
        // Only paints and a cancel are heard meanwhile, so the sheet stays as it is.
        const ScoreData score = sheet.Score;
        // The scope ends with the try block, by an exception too. The flag is therefore down
        // before Invalidate below asks for the whole image.
        const ComposingScope composing(view);
        isDone = cmCompositeFrameAndSetErrorID(score, cmGetScoreHeader(score).CurrentFrame,
                                               cmGetCompositeInfo(score),
                                               {.Image = sheet.RenderImage.Get(), .View = view});
    } catch (const std::bad_alloc&) {
        cmSetErrorID(Message::NoMemoryForRendering,
                     {.Diagnostic = "cmRenderCurrentFrame failure :", .Code = MVERR_OUT_OF_MEMORY});
    }
    if (!isDone)
        return false;
    if (view) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        view->Invalidate();
        // Whole seconds, cut off and not rounded: 2.9 seconds shows as 2.
        view->SetTitle(static_cast<unsigned>(
            std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    }
    return true;
}

bool cmRenderSetting(bool& isCancelled)
{
    isCancelled = false;
    ScoreWindow& window = *cmGetScoreWindow();
    ScoreData& score = cmGetScoreWndInfo(window).Score;
    CompositeInfo settings = cmGetCompositeInfo(score);
    // Kept from before the dialog, which writes into the same settings when confirmed.
    const RenderQuality stageResolution = settings.StageResolution;
    if (!RenderSettingDlg(settings).Ask()) {
        isCancelled = true;
        return true;
    }
    // Settings confirmed as they were change nothing: the sheet stays saved and keeps its undo,
    // even when the export that asked for them then fails.
    if (settings == cmGetCompositeInfo(score))
        return true;
    cmSetCompositeInfo(score, settings);
    MDIChildWnd* stage = FindTopMDIChild(MDIChildKind::Stage);
    if (stage && settings.StageResolution != stageResolution)
        stage->Refresh(SheetChange::Values);
    // The result is held back until the sheet is marked as modified, because the settings are
    // already changed even if the undo buffer could not be set up again.
    const bool hasCopies = cmResetUndoBuffer(window);
    cmSetScoreModified(window);
    return hasCopies;
}

// The results are dropped here, as a failure is read from the pending error.
void cmRenderCommand(FrameWnd& frame, Command command)
{
    bool isCancelled = false;
    switch (command) {
    case Command::RenderCurrentFrame:
        cmRenderCurrentFrame(frame);
        break;
    case Command::RenderingSettings:
        cmRenderSetting(isCancelled);
        break;
    case Command::SaveImage:
        SaveRenderedImage();
        break;
    case Command::CaptureToClipboard:
        CaptureToClipboard();
        break;
    case Command::SendToDDR:
        SendRenderedImageToDDR();
        break;
    default:
        if (CompositeWnd* view = cmGetCompositeWindow())
            view->OnCommand(command);
        break;
    }
}

} // namespace movra
