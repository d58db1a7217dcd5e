/*
 * Brings the program up and takes it down, and answers what the document, the renderer and the
 * export ask of their host. Start runs the start-up chain under a guard, and then either reports
 * the failure or hands over to the frame. The host methods pass each question on to the windows,
 * the preferences or the cel cache.
 */
#include "app/program.h"

#include "app/celbank/celbank_commands.h"
#include "app/shell/look.h"
#include "app/shell/plug_ins.h"
#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "core/sound/sound_track.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/effect_plug_ins.h"
#include "render/cels/cel_cache.h"
#include "render/export/run.h"
#include "ui/windows/mdi_client.h"
#include "utility/window/splash.h"

namespace movra {
namespace {

// The result is held until the window placements are loaded, at the end of the chain.
PreferenceStart InitProgramData()
{
    cmClearErrorID();
    const PreferenceStart start = LoadPreferences();
    cmInitCelCache();
    cmOpenSoundChannel();
    return start;
}

} // namespace

Program::Program(WindowOpener opener) : opener_(std::move(opener)), feedback_(MakeWindowFeedback())
{
    ApplyLook();
}

// The frame is reset by hand because members are destroyed only after this body; otherwise its
// windows would outlive the plug-ins and the sound channel.
Program::~Program()
{
    StopExport();
    frame_.reset();
    cmInitCelCache();
    mvDestroyFilePlugIn();
    mvDestroyEffectPlugIn();
    mvDestroyDDRPlugIn();
    cmCloseSoundChannel();
}

bool Program::Start(const std::vector<std::string>& files)
{
    int err = 0;
    const bool hasStarted = Guarded(&err, [this] { return RunStartUpChain(); });
    // The splash window goes whether the chain succeeded or not, before a message or a sheet
    // appears.
    mvDestroySplashWindow();
    if (!hasStarted) {
        cmSetErrorID(Message::CannotLaunch, {.Code = err});
        cmShowErrorMessage(nullptr);
    } else if (std::ranges::any_of(files, cmIsScoreFile)) {
        // One X-sheet is enough for the frame to get the whole list; an empty list falls through
        // to the new sheet.
        frame_->OpenFiles(files);
    } else {
        PostCommand(Command::NewScore);
    }
    return hasStarted;
}

bool Program::RunStartUpChain()
{
    mvCreateSplashWindow_E(DrawSplashPicture());
    const PreferenceStart start = InitProgramData();
    // The plug-ins are given the frame and its Effect menu, so it has to exist first.
    frame_ = std::make_unique<FrameWnd>(opener_);
    if (!InitializeMovraPlugIn(*frame_, frame_->Menus().EffectMenu()))
        return false;
    // Last, since the frame covers the splash window.
    LoadWindowPlacements(frame_->Placed(), start);
    return true;
}

MvWindow Program::GetFrameWindow()
{
    return ToWindowHandle(frame_.get());
}

ScoreWindow* Program::GetScoreWindow()
{
    return dynamic_cast<ScoreWindow*>(FindTopMDIChild(MDIChildKind::Score));
}

Answer Program::ShowMessage(MvWindow owner, std::string_view title, std::string_view text,
                            MessageBox box)
{
    return ShowMessageBox(owner, title, text, box);
}

bool Program::PurgeCelCache()
{
    return cmPurgeCelCache();
}

EditPreferences Program::GetEditPreferences()
{
    const PreferenceRecords& records = Preferences();
    return {records.General.IsCorrectionPosition, records.General.DoesPasteKeyFrame,
            records.Inbetween};
}

bool Program::ImportCels(int celBank)
{
    return cmCelBankImport(celBank);
}

bool Program::IsUnattended()
{
    return cmIsExportRunning();
}

CompositeView* Program::GetCompositeView()
{
    return dynamic_cast<CompositeView*>(FindTopMDIChild(MDIChildKind::Composite));
}

} // namespace movra
