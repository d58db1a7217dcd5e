#include "app/export/export_command.h"

#include "app/commands/window_commands.h"
#include "app/export/batch_dialog.h"
#include "app/export/export_dialog.h"
#include "app/rendering/composite_window.h"
#include "app/rendering/render_commands.h"
#include "app/rendering/render_setting_dialog.h"
#include "app/shell/frame_window.h"
#include "core/file/nesting_check.h"
#include "core/messages/pending_error.h"
#include "platform/module.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/run.h"
#include "ui/drawing/primitives.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "utility/file/path.h"
#include "xsheet/file/score_files.h"

#include <QStandardPaths>

namespace movra {
namespace {

constexpr const char* kLogFolder = "Batch Export Log Folder";

// The export that runs, with its live settings, which a batch changes from sheet to sheet.
struct RunningExport {
    StepTimer Timer;
    ExportInfo Info;
};

RunningExport& Running()
{
    static RunningExport running;
    return running;
}

ExportPreferences TakePreferences()
{
    const PreferenceRecords& records = Preferences();
    const PreferenceInfo& general = records.General;
    const std::string programFolder(mvGetFolderfromFullPath(GetProgramPath()));
    // An installed program's folder is not writable, so the user's data folder follows it.
    const std::string dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    return {.FigureCount = general.FigureCount,
            .DDRMachine = general.DDRMachine,
            .DoesInvertTeleCineField = general.DoesInvertTeleCineField,
            .AlertMode = static_cast<int>(general.AlertMode),
            .WaveFullPath = general.WaveFullPath,
            .BatchCompositeInfo = records.BatchCompositeInfo,
            .LogFolders = {JoinPath(programFolder, kLogFolder), JoinPath(dataFolder, kLogFolder)}};
}

// The compression dialog of a movie plug-in; false when the user cancels it.
bool AskForCompression(ExportInfo& info)
{
    uint32_t number = 0;
    FilePlugInInfo plugIn = {};
    int err = 0;
    if (!info.DoesExportHardDisk ||
        !mvIndexToFilePlugInNumber(uint32_t(info.FileFormat), FPCAP_WRITE, &number, &err) ||
        !mvGetFilePlugInInformation(number, &plugIn, &err) ||
        (plugIn.Format.Capabilities & FPCAP_MOVIE) == 0)
        return true;
    if (!mvFilePlugInSetMovieCompression(number, &err))
        return false;
    info.DoesntExportSameImage = false;
    return true;
}

bool Start(FrameWnd& frame, ExportStart start)
{
    RunningExport& running = Running();
    running.Info = Preferences().Export;
    if (!cmInitializeExport(running.Info, std::move(start))) {
        cmShowErrorMessage(ToWindowHandle(&frame));
        return false;
    }
    running.Timer.Start([&running] {
        cmExport(running.Info);
        return cmIsExportRunning();
    });
    return true;
}

bool RunExportDialog(FrameWnd& frame, ExportDlgRecord& record)
{
    if (!ExportDlg(record).Ask())
        return false;
    // A copy that runs out of memory leaves the settings as they were.
    ExportInfo confirmed = record.Info;
    Preferences().Export = std::move(confirmed);
    bool isCancelled = false;
    if (record.Info.DoesUseCompositeDlg && record.CommandId == Command::Export &&
        !cmRenderSetting(isCancelled)) {
        cmShowErrorMessage(ToWindowHandle(&frame));
        return false;
    }
    // A batch renders every sheet with settings of its own, which the dialog then shows.
    if (record.Info.DoesUseCompositeDlg && record.CommandId == Command::BatchExport)
        isCancelled = !RenderSettingDlg(Preferences().BatchCompositeInfo).Ask();
    return !isCancelled && AskForCompression(Preferences().Export);
}

QFont CardFont(int height, bool isBold)
{
    QFont font = GetControlFont();
    font.setPixelSize(height);
    font.setBold(isBold);
    return font;
}

} // namespace

ScoreWindow* ProgramExportHost::OpenScore(const std::string& path)
{
    if (!cmCreateNewScore({}, path, false))
        return nullptr;
    // The frames of a batch are shown in the Rendering window, in front.
    auto* frame = dynamic_cast<FrameWnd*>(GetFrameWindow());
    if (const CompositeWnd* view = cmGetCompositeWindow();
        frame && (!view || view != GetActiveMDIChild()))
        cmToggleCompositeWindow(*frame);
    return cmGetScoreWindow();
}

void ProgramExportHost::CloseScore(ScoreWindow& window)
{
    if (IsScoreOpen(window))
        cmCloseScoreWindow(dynamic_cast<ScoreWnd&>(window));
}

bool ProgramExportHost::IsScoreOpen(const ScoreWindow& window)
{
    return std::ranges::any_of(EnumScoreWindows(), [&](MDIChildWnd* open) {
        return dynamic_cast<const ScoreWindow*>(open) == &window;
    });
}

void ProgramExportHost::ShowFrame(ScoreWindow& window, int frame)
{
    window.GoToFrame(frame);
}

void ProgramExportHost::DrawCardText(MemHandle image, const CardText& text)
{
    cmDrawImageTextClipped(
        image,
        {text.Left, text.Top, text.Right, text.IsCentred ? TextAlign::Center : TextAlign::Left},
        QString::fromUtf8(text.Text.data(), qsizetype(text.Text.size())),
        CardFont(text.Height, text.IsBold), 0);
}

void cmExportCommand(FrameWnd& frame)
{
    ScoreWindow* sheet = cmGetScoreWindow();
    if (!sheet || cmIsExportRunning())
        return;
    if (!cmCheckNestingLoopAndSetErrorID(*sheet)) {
        cmShowErrorMessage(ToWindowHandle(&frame));
        return;
    }
    const ScoreHeader& header = cmGetScoreWndInfo(*sheet).Score.Header;
    ExportDlgRecord record = {Preferences().Export, Command::Export};
    record.Info.Width = header.CameraWidth;
    record.Info.Height = header.CameraHeight;
    record.Info.StartFrame = 0;
    record.Info.EndFrame = header.FrameCount - 1;
    if (RunExportDialog(frame, record))
        Start(frame, {.Window = sheet, .Batch = {}, .Preferences = TakePreferences()});
}

void cmBatchExport(FrameWnd& frame)
{
    if (cmIsExportRunning())
        return;
    std::vector<std::string> sheets;
    if (!BatchSetupDlg(sheets).Ask() || sheets.empty())
        return;
    ExportDlgRecord record = {Preferences().Export, Command::BatchExport};
    if (!RunExportDialog(frame, record))
        return;
    // The batch opens each sheet in a window of its own, so the open ones close once the batch has
    // started; a Cancel at a prompt to save stops it, and a batch that cannot start leaves them
    // open.
    const std::vector<MDIChildWnd*> open = EnumScoreWindows();
    for (MDIChildWnd* window : open) {
        auto& sheet = dynamic_cast<ScoreWnd&>(*window);
        if (!cmMayCloseScore(sheet) || !cmAskToSaveScore(sheet))
            return;
    }
    if (!Start(frame, {.Window = nullptr, .Batch = sheets, .Preferences = TakePreferences()}))
        return;
    for (MDIChildWnd* window : open)
        cmCloseScoreWindow(dynamic_cast<ScoreWnd&>(*window));
}

void StopExport()
{
    Running().Timer.Stop();
    cmCancelExport(Running().Info);
}

} // namespace movra
