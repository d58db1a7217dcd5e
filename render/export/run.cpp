/*
 * Runs an export in steps over the one shared ExportState. cmInitializeExport resets that state
 * and readies the log, recorder and file plug-in; then each call of cmExport does one step, which
 * either opens the next sheet of a batch or exports from the current frame, preparing the sheet
 * first if it is new. Failures travel as the pending error until Report writes them to the batch's
 * log or shows them. The log is closed after the step's report, so that the last error still
 * reaches it.
 */
#include "render/export/run.h"

#include "core/file/nesting_check.h"
#include "core/messages/pending_error.h"
#include "platform/system_file.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "render/cels/cel_cache.h"
#include "render/export/export_host.h"
#include "render/export/info_card.h"
#include "render/export/recorder.h"
#include "render/export/writers.h"
#include "utility/feedback.h"
#include "utility/file/path.h"
#include "utility/image/resample.h"

namespace movra {
namespace {

constexpr int kMaxLogCounter = 99;

// The log goes to the first folder that takes it; a second batch in the same minute gets a
// number of its own rather than a failure.
bool OpenLog()
{
    ExportState& state = cmExportState();
    int err = MVERR_ACCESS_DENIED;
    const std::string stamp = cmFormatLogTime();
    for (const std::string& folder : state.Preferences.LogFolders) {
        if (!CreateFolders(folder, err))
            continue;
        // Only a name that is already taken leads to another number; any other error moves on to
        // the next folder. The first name has no number, the second ends in _2, and the last tried
        // in _99.
        for (int counter = 1; counter <= kMaxLogCounter && !state.Log; ++counter) {
            const std::string suffix = counter == 1 ? "" : "_" + std::to_string(counter);
            std::string name = "ExportLog";
            name.append(stamp).append(suffix).append(".txt");
            state.LogPath = JoinPath(folder, name);
            state.Log = mvOpenFile(state.LogPath.c_str(), MV_FILE_CREATE_NEW, &err);
            if (err != MVERR_ALREADY_EXISTS)
                break;
        }
        if (state.Log)
            return true;
    }
    // Whatever the reason, a batch that cannot keep its log must say so.
    cmSetErrorID(Message::CannotCreateLog, {.Diagnostic = "mvOpenFile", .Force = true});
    return false;
}

void CloseLog()
{
    ExportState& state = cmExportState();
    int ignored = 0;
    // The pointer is cleared as the file is closed, so a second call does nothing.
    if (state.Log)
        mvCloseFile(std::exchange(state.Log, nullptr), &ignored);
}

// A batch that does not start leaves no log behind.
void DiscardLog()
{
    ExportState& state = cmExportState();
    if (!state.Log)
        return;
    // The file is closed before it is deleted; LogPath still holds its name.
    CloseLog();
    int ignored = 0;
    mvDeleteFile(state.LogPath.c_str(), &ignored);
}

bool StartRecording(const TimeCode& inPoint)
{
    ExportState& state = cmExportState();
    int err = 0;
    if (!mvDDRPlugInStartDiskRecorder(state.Recorder(), uint32_t(inPoint.Hours),
                                      uint32_t(inPoint.Minutes), uint32_t(inPoint.Seconds),
                                      uint32_t(inPoint.Frames), &err))
        return cmSetDDRErrorID(err != 0 ? err : MVERR_DEVICE_FAILURE);
    // Set only after a successful start, so FinishRecording does nothing for a recorder that never
    // started.
    state.IsRecording = true;
    state.RecorderFrame = cmTimeCodeToFrames(inPoint);
    return true;
}

void FinishRecording()
{
    ExportState& state = cmExportState();
    int ignored = 0;
    if (state.IsRecording)
        mvDDRPlugInFinishDiskRecorder(state.Recorder(), &ignored);
    state.IsRecording = false;
}

bool FindRecorder(const ExportInfo& info, ScoreWindow* window)
{
    ExportState& state = cmExportState();
    const auto recorder = cmFindDDRMachine(state.Preferences.DDRMachine);
    const auto picture = recorder ? cmFindDiskRecorder(*recorder) : std::nullopt;
    if (!picture)
        return false;
    state.RecorderRect = *picture;
    // A time code given by the user starts one recording for the whole export. Otherwise a single
    // sheet's in-point is used at once, while a batch has no sheet open yet and leaves the start
    // to OpenNextScore.
    if (!cmIsInPointFromScore(info.In.Hours))
        return StartRecording(info.In);
    if (!cmIsBatchExport() && window)
        return StartRecording(cmGetScoreWndInfo(*window).Score.Header.InPoint);
    return true; // Each sheet of the batch begins at its own.
}

bool FindFilePlugIn(const ExportInfo& info)
{
    ExportState& state = cmExportState();
    int err = 0;
    // FileFormat counts only the plug-ins that can write, so it is first turned into the plug-in's
    // own number.
    if (!mvIndexToFilePlugInNumber(uint32_t(info.FileFormat), FPCAP_WRITE, &state.PlugInNumber,
                                   &err) ||
        !mvGetFilePlugInInformation(state.PlugInNumber, &state.PlugIn, &err)) {
        cmSetErrorID(Message::ExportPlugInNotFound, {.Code = err});
        return false;
    }
    return true;
}

void Report()
{
    ExportState& state = cmExportState();
    // A recording begun for one sheet stops with that sheet's failure while the batch goes on.
    // This comes before the test for an error, so it does not depend on one being pending.
    if (state.IsScoreRecording && state.IsRunning)
        FinishRecording();
    if (cmGetErrorID() == Message::None)
        return;
    if (state.Log)
        cmWriteErrorLog(state.Log, state.CurrentFrame);
    else
        cmShowErrorMessage(Host().GetFrameWindow());
}

void EndStep()
{
    if (!cmExportState().IsRunning)
        CloseLog();
}

// A batch between sheets opens the next one.
void OpenNextScore(ExportInfo& info)
{
    ExportState& state = cmExportState();
    // The call in the condition does the work; it is repeated until it answers false, before
    // another sheet is read.
    while (cmPurgeCelCache()) {
    }
    state.CurrentFrame = 0;
    const std::string& path = state.Batch[state.BatchIndex];
    if (state.Log)
        cmWriteExportLog(state.Log,
                         "Open Score : " + std::string(mvGetFileNamefromFullPath(path)) + "\r\n");
    ScoreWindow* window = ExportHost::Newest().OpenScore(path);
    // A sheet that fails the nesting check is closed and then treated like one that could not be
    // read.
    if (window && !cmCheckNestingLoopAndSetErrorID(*window)) {
        ExportHost::Newest().CloseScore(*window);
        window = nullptr;
    }
    if (!window) {
        cmSetErrorID(Message::CannotOpenScore);
        // The window stays null, so the next step tries the following sheet: in a batch of three,
        // a failure at index 1 leads to index 2, and a failure there ends the export.
        if (++state.BatchIndex >= state.Batch.size())
            cmFinishExport(info);
        Report();
        return;
    }
    state.Window = window;
    state.HasBegunScore = false;
    // A sheet of a batch is exported whole, so the caller's range is overwritten: 48 frames give 0
    // to 47.
    info.StartFrame = 0;
    info.EndFrame = cmGetScoreWndInfo(*window).Score.Header.FrameCount - 1;
    state.CurrentFrame = 0;
    if (info.DoesExportDDR && cmIsInPointFromScore(info.In.Hours)) {
        // A sheet that ended well is not reported, so its recording may still be open; it has to
        // be finished before the recorder starts at the new in-point.
        FinishRecording();
        // Without its recorder the batch cannot go on, so this ends the whole export and not just
        // the sheet.
        if (!StartRecording(cmGetScoreWndInfo(*window).Score.Header.InPoint)) {
            ExportHost::Newest().CloseScore(*window);
            state.Window = nullptr;
            cmFinishExport(info);
            Report();
            return;
        }
        state.IsScoreRecording = true;
    }
}

bool MakeImage(OwnedHandle& image, int width, int height, int bitCount)
{
    int err = 0;
    image = OwnedHandle(mvImageCreate(width, height, bitCount, &err));
    return image || FailForWantOfMemory("mvImageCreate");
}

bool MakeImages(const ExportInfo& info, bool pulldown)
{
    ExportState& state = cmExportState();
    const ScoreHeader& header = state.Score.Header;
    const int width = header.CameraWidth;
    const int height = header.CameraHeight;
    if (!MakeImage(state.FrameImage, width, height, 32))
        return false;
    // Filled in by FindRecorder when the export was initialized, so it only has a size when the
    // recorder is used.
    const MvRect& recorder = state.RecorderRect;
    if (info.DoesExportDDR &&
        (!MakeImage(state.RecorderImage, recorder.Right, recorder.Bottom, 24) ||
         (pulldown && !MakeImage(state.RecorderPrevious, recorder.Right, recorder.Bottom, 24))))
        return false;
    if (!info.DoesExportHardDisk)
        return true;
    const int exportWidth = info.Width == kCameraSize       ? width
                            : info.Width == kHalfCameraSize ? width / 2
                                                            : info.Width;
    const int exportHeight = info.Height == kCameraSize       ? height
                             : info.Height == kHalfCameraSize ? height / 2
                                                              : info.Height;
    // Half of a camera side of 1 is 0 in whole numbers; the lower limit of 1 keeps the image from
    // being empty.
    state.ExportRect = {0, 0, std::max(exportWidth, 1), std::max(exportHeight, 1)};
    // At the camera's own size no FileImage is made, and FileSource answers FrameImage instead.
    // That relies on FreeImages between sheets, or the image of an earlier sheet would be written.
    // The previous picture for the pulldown is needed at either size.
    const bool isResized = state.ExportRect.Right != width || state.ExportRect.Bottom != height;
    return (!isResized ||
            MakeImage(state.FileImage, state.ExportRect.Right, state.ExportRect.Bottom, 32)) &&
           (!pulldown ||
            MakeImage(state.FilePrevious, state.ExportRect.Right, state.ExportRect.Bottom, 32));
}

bool ExportCard(const ExportInfo& info, bool pulldown)
{
    ExportState& state = cmExportState();
    int err = 0;
    // The card is drawn into the image that frames are composited in, so it takes the same way to
    // the recorder and the files as a frame does.
    if (!cmDrawBoldImage(state.Score.Header, state.FrameImage.Get(), err)) {
        FailForWantOfMemory("cmDrawBoldImage");
        CleanUpScore(info);
        return false;
    }
    if (info.DoesExportDDR) {
        Resample(state.RecorderImage.Get(), state.FrameImage.Get());
        // A recorder failure ends the whole export, whereas a file failure below ends only this
        // sheet.
        if (!cmExportDDR(state.RecorderImage.Get(), info.ScoreInfoFrame)) {
            cmFinishExport(info);
            return false;
        }
    }
    if (!info.DoesExportHardDisk)
        return true;
    if (state.FileImage)
        Resample(state.FileImage.Get(), state.FrameImage.Get());
    const int count = info.DoesntExportSameImage ? 1 : info.ScoreInfoFrame;
    for (int i = 0; i < count; ++i) {
        if (!cmExportHardDisk(FileSource(), state.FileNumber++, info, pulldown)) {
            CleanUpScore(info);
            return false;
        }
        if (!info.DoesntExportSameImage && mvAbort()) {
            cmFinishExport(info);
            cmSetErrorID(Message::UserAbort, {.Force = true});
            return false;
        }
    }
    // The numbers advance as if every card frame had been written: starting at 1 with 30 frames,
    // the one file takes number 1, the loop leaves 2, and adding 29 gives 31 for the first real
    // frame.
    if (info.DoesntExportSameImage)
        state.FileNumber += info.ScoreInfoFrame - 1;
    return true;
}

// The first frame of a sheet: its own copy to read, the images, the numbering, the card.
bool BeginScore(ExportInfo& info)
{
    ExportState& state = cmExportState();
    // The copy must come before ExportSettings is asked, which may answer the settings inside it.
    state.Score = cmGetScoreWndInfo(*state.Window).Score;
    state.HasBegunScore = true;
    const bool pulldown = ExportSettings(info).IsConvert24To30;
    const int last = state.Score.Header.FrameCount - 1;
    // The end is limited first because the start is then limited by it: with 24 frames, a range of
    // 30 to 40 becomes 23 to 23.
    info.EndFrame = std::clamp(info.EndFrame, 0, last);
    info.StartFrame = std::clamp(info.StartFrame, 0, info.EndFrame);
    state.CurrentFrame = info.StartFrame;
    state.FileNumber = info.StartFileNumber;
    // The pulldown works on a frame's place within each group of four, so it takes every frame, as
    // does an export to the recorder alone. A step below 1 counts as 1, or the export would not
    // advance.
    state.FrameStep = info.DoesExportHardDisk && !pulldown ? std::max(info.FrameStep, 1) : 1;
    // The name and time give each sheet of a batch a folder of its own, so equal file numbers do
    // not meet.
    state.SubFolder = cmIsBatchExport()
                          ? ScoreStem(state.Score.Header.Name) + cmFormatLogTime() + "/"
                          : std::string();
    state.IsMoviePending = info.DoesExportHardDisk && state.HasMovieCapability();
    if (!MakeImages(info, pulldown)) {
        CleanUpScore(info);
        return false;
    }
    if (info.DoesExportDDR && state.Log)
        cmWriteExportLog(state.Log, cmFormatDDRLog(state.Score.Header.FrameCount, pulldown,
                                                   state.RecorderFrame));
    // The card belongs to the first step; when it succeeds, TakeStep goes straight on to the first
    // frame.
    return !info.DoesExportScoreInfo || ExportCard(info, pulldown);
}

void TakeStep(ExportInfo& info)
{
    ExportState& state = cmExportState();
    mvTimeCursor();
    // Opening a sheet takes a step of its own, and its first frame waits for the next call.
    if (!state.Window) {
        OpenNextScore(info);
        return;
    }
    bool isDone = state.HasBegunScore || BeginScore(info);
    if (isDone) {
        // A window can be closed between steps. The export then goes on from the copy in Score,
        // just without showing the frame.
        if (state.Window && ExportHost::Newest().IsScoreOpen(*state.Window))
            ExportHost::Newest().ShowFrame(*state.Window, state.CurrentFrame);
        isDone = cmExecExport(info, ExportSettings(info).IsConvert24To30);
    }
    // A pending error is reported even when the step itself succeeded.
    if (!isDone || cmGetErrorID() != Message::None)
        Report();
}

} // namespace

ExportState& cmExportState()
{
    // Outlives each export: the values of the last one stay until cmInitializeExport resets them.
    static ExportState state;
    return state;
}

const CompositeInfo& ExportSettings(const ExportInfo& info)
{
    const ExportState& state = cmExportState();
    // The sheet's own settings come from the exported copy, so they are right only once BeginScore
    // has made it.
    return cmIsBatchExport() && info.DoesUseCompositeDlg ? state.Preferences.BatchCompositeInfo
                                                         : state.Score.Composite;
}

void CleanUpScore(const ExportInfo& info)
{
    ExportState& state = cmExportState();
    // The index advances only together with the closing of a window, so a sheet that EndScore has
    // already closed and counted is not counted twice.
    if (cmIsBatchExport() && state.Window) {
        ExportHost::Newest().CloseScore(*std::exchange(state.Window, nullptr));
        ++state.BatchIndex;
    }
    state.FreeImages();
    if (!cmIsBatchExport() || state.BatchIndex >= state.Batch.size())
        cmFinishExport(info);
}

bool cmInitializeExport(const ExportInfo& info, ExportStart start)
{
    ExportState& state = cmExportState();
    // Refused before anything is touched, so a running export keeps its state; no error is set for
    // this.
    if (state.IsRunning || (start.Batch.empty() && !start.Window))
        return false;
    try {
        state = {};
        // The preferences and the batch must be in place before the checks below, which read the
        // log folders, the recorder's number and whether this is a batch from the state.
        state.Preferences = std::move(start.Preferences);
        state.Batch = std::move(start.Batch);
        const bool isReady = (!cmIsBatchExport() || OpenLog()) &&
                             (!info.DoesExportDDR || FindRecorder(info, start.Window)) &&
                             (!info.DoesExportHardDisk || FindFilePlugIn(info));
        if (!isReady) {
            // Either call does nothing if its part was never started, so the same two undo a
            // failure at whichever check it came.
            DiscardLog();
            FinishRecording();
            return false;
        }
        if (state.Log && info.DoesExportHardDisk) {
            // The export folder is written as a message: it is made the pending error and passed
            // to the log, with no frame number.
            cmSetErrorID(Message::ExportFolder, {.Text1 = info.Folders[0].Path, .Force = true});
            cmWriteErrorLog(state.Log, std::nullopt);
        }
    } catch (const std::bad_alloc&) {
        DiscardLog();
        FinishRecording();
        return FailForWantOfMemory("cmInitializeExport failure :");
    }
    // A null window is what makes the first step of a batch open a sheet.
    state.Window = cmIsBatchExport() ? nullptr : start.Window;
    state.CurrentFrame = info.StartFrame;
    // Set last, so that a start which fails leaves no export running.
    state.IsRunning = true;
    return true;
}

void cmExport(ExportInfo& info)
{
    ExportState& state = cmExportState();
    if (!state.IsRunning)
        return;
    try {
        TakeStep(info);
    } catch (const std::bad_alloc&) {
        // It fails the sheet, as a frame that cannot be rendered does.
        FailForWantOfMemory("cmExport failure :");
        // The unfinished movie is dropped before CleanUpScore moves on, so it is not carried into
        // the next sheet.
        cmAbandonExportMovie();
        CleanUpScore(info);
        Report();
    }
    EndStep();
}

bool cmIsExportRunning()
{
    return cmExportState().IsRunning;
}

bool cmIsBatchExport()
{
    return !cmExportState().Batch.empty();
}

bool cmIsExportingScore(const ScoreWindow& window)
{
    // Between the sheets of a batch Window is null, so no window matches.
    return cmExportState().IsRunning && cmExportState().Window == &window;
}

void cmCancelExport(const ExportInfo& info)
{
    ExportState& state = cmExportState();
    if (!state.IsRunning)
        return;
    // Only windows that the batch opened are closed; the window of a single sheet was handed in by
    // the caller and stays.
    if (cmIsBatchExport() && state.Window)
        ExportHost::Newest().CloseScore(*std::exchange(state.Window, nullptr));
    cmFinishExport(info);
    // No step follows a cancel to close the log, so it is closed here.
    CloseLog();
}

} // namespace movra
