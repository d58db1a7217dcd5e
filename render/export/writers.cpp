/*
 * Delivers rendered images to still files, a movie or the disk recorder, and closes these down
 * when the export ends. The functions share the state behind cmExportState, so the folder index,
 * the movie flags and the recorder position carry over from one frame to the next.
 * cmExportHardDisk picks stills or a movie by the plug-in's capability. A movie is created with
 * its first frame and stays open between calls until it is closed or abandoned. Failed disk writes
 * can move the shared folder index on, which redirects later output too.
 */
#include "render/export/writers.h"

#include "core/messages/pending_error.h"
#include "core/sound/sound_track.h"
#include "platform/file_search.h"
#include "platform/system_file.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "render/cels/cel_cache.h"
#include "render/cels/thumbnail.h"
#include "render/export/info_card.h"
#include "render/export/run.h"
#include "utility/feedback.h"
#include "utility/file/path.h"
#include "utility/file/tags.h"
#include "utility/image/drawing.h"
#include "utility/image/resample.h"
#include "utility/text.h"

#include <ctime>

namespace movra {
namespace {

constexpr int kMaxMovieCounter = 99;

std::string FirstExtension(const ExportState& state)
{
    // The plug-in lists its extensions separated by blanks, and the first one names the files; an
    // empty list gives an empty string.
    const auto words = SplitText(FieldText(state.PlugIn.Format.Extensions), ' ');
    return words.empty() ? std::string() : std::string(words[0]);
}

const std::string& FolderOf(const ExportInfo& info, int index)
{
    return info.Folders[static_cast<size_t>(index)].Path;
}

std::string InFolder(const std::string& folder, std::string_view name)
{
    return JoinPath(folder, name);
}

// The next folder in use after the current one; false, staying at the last, when there is none.
bool MoveToNextFolder(const ExportInfo& info)
{
    ExportState& state = cmExportState();
    // The search starts after the current folder and does not wrap round, so a folder that has
    // failed is not tried again by later calls.
    for (int index = state.FolderIndex + 1; index < int(info.Folders.size()); ++index) {
        if (info.Folders[size_t(index)].IsUsed && !FolderOf(info, index).empty()) {
            state.FolderIndex = index;
            return true;
        }
    }
    // With the index on the last folder, a further call has nothing left to search and returns
    // false again.
    state.FolderIndex = int(info.Folders.size()) - 1;
    return false;
}

void LogFolderChange(const ExportInfo& info)
{
    ExportState& state = cmExportState();
    if (state.Log) {
        // The pending error serves here as the carrier of the log line, so a caller that reports a
        // failure of its own sets that error after this call.
        cmSetErrorID(Message::ExportFolderChanged,
                     {.Text1 = FolderOf(info, state.FolderIndex), .Force = true});
        cmWriteErrorLog(state.Log, state.CurrentFrame);
    }
}

// Retries what ran out of memory once for each cached cel that can be freed.
template <class Write>
bool WithCelsFreed(Write write, int& err)
{
    while (true) {
        // The code is cleared before each try, so that one left from an earlier round is not taken
        // for the result of this one. When the loop gives up, err keeps the code of the last try.
        err = 0;
        if (write(err))
            return true;
        if (!IsOutOfMemory(err) || !cmPurgeCelCache())
            return false;
    }
}

// Tries the plain name first, then _01 to _99: if "cut" and "cut_01" are taken, the result is
// "cut_02". Returns an empty path with MVERR_ALREADY_EXISTS in err when all of them are in use.
std::string ChooseMovieName(const ExportInfo& info, int& err)
{
    ExportState& state = cmExportState();
    const std::string stem = ScoreStem(state.Score.Header.Name);
    const std::string folder = FolderOf(info, state.FolderIndex);
    const std::string extension = "." + FirstExtension(state);
    for (int counter = 0; counter <= kMaxMovieCounter; ++counter) {
        char suffix[8] = "";
        if (counter > 0)
            std::snprintf(suffix, sizeof suffix, "_%02d", counter);
        std::string name = stem;
        name.append(suffix).append(extension);
        const std::string path = InFolder(folder, name);
        if (!GetFileStamp(path))
            return path;
        // The question comes up only for the plain name, and not in a batch or while recording.
        // Any answer but Yes goes on to the numbered names.
        if (counter == 0 && !cmIsBatchExport() && !state.IsRecording) {
            cmSetErrorID(Message::AskReplaceMovie, {.Force = true});
            if (cmShowErrorMessage(Host().GetFrameWindow()) == Answer::Yes)
                return path;
        }
    }
    err = MVERR_ALREADY_EXISTS;
    return {};
}

bool CreateMovie(const ExportInfo& info, bool pulldown, int& err)
{
    ExportState& state = cmExportState();
    const std::string path = ChooseMovieName(info, err);
    if (path.empty() || !CreateFolders(FolderOf(info, state.FolderIndex), err))
        return false;
    // The movie's rate is the sheet's rate, or 30 with pulldown, divided by the frame step: 24 at
    // a step of 2 gives 12. The division drops the remainder, and the lower bound of 1 keeps a
    // large step from giving a rate of 0.
    const int rate = pulldown ? 30 : state.Score.Header.FrameRate;
    const auto framesPerSecond = static_cast<uint32_t>(std::max(rate / state.FrameStep, 1));
    const MvRect& rect = state.ExportRect;
    if (!mvFilePlugInCreateMovie(state.PlugInNumber, path.c_str(), rect.Left, rect.Top, rect.Right,
                                 rect.Bottom, framesPerSecond, 0, &err))
        return false;
    // The flags change only once the plug-in has succeeded, so IsMovieOpen is true just when there
    // is a movie to close or recover. MoviePath is kept for adding the sound after the movie is
    // closed.
    state.IsMoviePending = false;
    state.IsMovieOpen = true;
    state.MoviePath = path;
    return true;
}

bool AddMovieFrame(MemHandle image, const ExportInfo& info, bool pulldown)
{
    ExportState& state = cmExportState();
    int err = 0;
    // A pending movie is created before its first frame is added; if that fails, the add is
    // skipped and err holds the code from the creation.
    const bool isAdded =
        (!state.IsMoviePending || CreateMovie(info, pulldown, err)) &&
        WithCelsFreed(
            [&](int& code) { return mvFilePlugInAddMovie(state.PlugInNumber, image, 1, &code); },
            err);
    if (isAdded)
        return true;
    // Does nothing when the creation itself failed, since no movie is open then.
    cmAbandonExportMovie();
    state.IsMoviePending = false;
    // Later sheets' movies go to the next folder.
    if (MoveToNextFolder(info) && cmIsBatchExport())
        LogFolderChange(info);
    cmSetErrorID(Message::CannotSaveImage, {.Diagnostic = "mvFilePlugInAddMovie", .Code = err});
    return false;
}

std::string StillPath(const ExportInfo& info, int fileNumber)
{
    const ExportState& state = cmExportState();
    const std::string_view name = state.Score.Header.Name;
    const std::string base(name.substr(0, name.find('.')));
    return InFolder(FolderOf(info, state.FolderIndex), state.SubFolder) + base + "_" +
           cmFormatFileNumber(fileNumber, state.Preferences.FigureCount) + "." +
           FirstExtension(state);
}

// Only the system's own format can carry tags after its pixels.
void AddThumbnail(const std::string& path, MemHandle image)
{
    const ExportState& state = cmExportState();
    if ((state.PlugIn.Format.Capabilities & FPCAP_NATIVE) == 0 ||
        EqualsIgnoringCase(FieldText(state.PlugIn.Format.Name), "YUV"))
        return;
    // A still without a thumbnail still counts as written, so neither a failure to make one nor a
    // failure to tag it is passed on.
    if (const OwnedHandle thumbnail(cmMakeExportThumbnail(image)); thumbnail)
        cmTagExportThumbnail(path, thumbnail.Get());
}

// Tries the current folder and then each later one in use until a write succeeds. The loop ends
// because each successful move raises the folder index.
bool WriteStill(MemHandle image, int fileNumber, const ExportInfo& info)
{
    ExportState& state = cmExportState();
    while (true) {
        int err = 0;
        // The folder and path are worked out anew on each pass, because the index may have moved
        // since the last one.
        const std::string folder = InFolder(FolderOf(info, state.FolderIndex), state.SubFolder);
        const std::string path = StillPath(info, fileNumber);
        const bool isWritten = CreateFolders(folder, err) &&
                               WithCelsFreed(
                                   [&](int& code) {
                                       return mvFilePlugInWriteImage(state.PlugInNumber,
                                                                     path.c_str(), image, 0, &code);
                                   },
                                   err);
        if (isWritten) {
            AddThumbnail(path, image);
            return true;
        }
        // The image's size would be refused in another folder as well, so this failure ends the
        // search at once.
        if (err == MVERR_SIZE_NOT_SUPPORTED) {
            cmSetErrorID(Message::SizeNotSupported, {.Code = err, .Force = true});
            return false;
        }
        // The plug-ins replace files, so a failed write has left whatever was there before.
        if (!MoveToNextFolder(info)) {
            cmSetErrorID(Message::CannotSaveImage,
                         {.Diagnostic = "mvFilePlugInWriteImage", .Code = err});
            return false;
        }
        LogFolderChange(info);
    }
}

} // namespace

// Cuts at the last dot only: "a.b.c" gives "a.b", and a name without a dot comes back whole.
std::string ScoreStem(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// A movie has no use for the file number, and a still has none for the pulldown flag.
bool cmExportHardDisk(MemHandle image, int fileNumber, const ExportInfo& info, bool pulldown)
{
    return cmExportState().HasMovieCapability() ? AddMovieFrame(image, info, pulldown)
                                                : WriteStill(image, fileNumber, info);
}

bool cmExportDDR(MemHandle image, int count)
{
    ExportState& state = cmExportState();
    int err = 0;
    if (!mvDDRPlugInRecDiskRecorder(state.Recorder(), image, static_cast<uint32_t>(count), &mvAbort,
                                    &err)) {
        cmSetErrorID(Message::CannotExportToDDR,
                     {.Diagnostic = "mvDDRPlugInRecDiskRecorder", .Code = err, .Force = true});
        // A cancel is no failure to the pending error, but it ends the export all the same.
        if (err == MVERR_ABORT)
            cmSetErrorID(Message::UserAbort, {.Force = true});
        return false;
    }
    // The position advances only after a successful recording, by the number of copies and not by
    // one for the image.
    state.RecorderFrame += count;
    return true;
}

void cmCloseExportMovie(bool withSound)
{
    ExportState& state = cmExportState();
    if (!state.IsMovieOpen)
        return;
    // Cleared before the plug-in call, so that a failed close is not tried a second time when the
    // export finishes.
    state.IsMovieOpen = false;
    int err = 0;
    if (!mvFilePlugInCloseMovie(state.PlugInNumber, &err)) {
        cmSetErrorID(Message::CannotSaveImage,
                     {.Diagnostic = "mvFilePlugInCloseMovie", .Code = err});
        return;
    }
    // Sound is added by path to the completed file, which is why it comes after the close and is
    // skipped when the close fails.
    const std::string& sound = state.Score.Sound.Path;
    if (withSound && !sound.empty() &&
        !mvFilePlugInAddSoundMovie(state.PlugInNumber, state.MoviePath.c_str(), sound.c_str(),
                                   &err))
        cmSetErrorID(Message::CannotSaveImage,
                     {.Diagnostic = "mvFilePlugInAddSoundMovie", .Code = err});
}

void cmAbandonExportMovie()
{
    ExportState& state = cmExportState();
    // The flag is read and cleared in one step, so a repeated call, or a later cmCloseExportMovie,
    // finds nothing open.
    if (std::exchange(state.IsMovieOpen, false))
        mvFilePlugInRecoverMovie(state.PlugInNumber);
}

void cmFinishExport(const ExportInfo& info)
{
    ExportState& state = cmExportState();
    state.IsRunning = false;
    if (state.IsRecording) {
        int ignored = 0;
        mvDDRPlugInFinishDiskRecorder(state.Recorder(), &ignored);
        state.IsRecording = false;
    }
    // Sound needs both the export setting and a plug-in that can take it. A movie that was
    // abandoned earlier is no longer open, so this call passes over it.
    cmCloseExportMovie(info.DoesExportSound &&
                       (state.PlugIn.Format.Capabilities & FPCAP_SOUND) != 0);
    state.FreeImages();
    // Modes other than 1 and 2 end the export silently.
    if (state.Preferences.AlertMode == 1)
        cmPlaySoundResource(SoundResource::Completion);
    else if (state.Preferences.AlertMode == 2)
        cmPlaySoundFile(state.Preferences.WaveFullPath);
}

std::string cmFormatFileNumber(int number, int digits)
{
    char text[32];
    // Digit counts outside 2 to 6 fall back to a width of 1, which adds no zeros. The width is a
    // minimum: 7 with 4 digits gives "0007", while 12345 stays "12345".
    std::snprintf(text, sizeof text, "%0*d", digits >= 2 && digits <= 6 ? digits : 1, number);
    return text;
}

MemHandle cmMakeExportThumbnail(MemHandle image)
{
    int err = 0;
    // The owner frees the thumbnail on the early returns; Release at the end hands it to the
    // caller, who must free it.
    OwnedHandle thumbnail(mvImageCreate(kThumbnailWidth, kThumbnailHeight, 24, &err));
    const int width = mvImageGetWidthDirect(image);
    const int height = mvImageGetHeightDirect(image);
    if (!thumbnail || width <= 0 || height <= 0)
        return 0;
    double fitWidth = kThumbnailWidth;
    double fitHeight = kThumbnailHeight;
    mvCalcThumbSize(width, height, &fitWidth, &fitHeight);
    // At least one pixel is kept each way, since a very long or narrow image could otherwise round
    // down to nothing.
    const int tw = std::max(static_cast<int>(fitWidth), 1);
    const int th = std::max(static_cast<int>(fitHeight), 1);
    // The fill comes before the scaled image, which may not cover the whole thumbnail. The image
    // is centred, so a fit of 64 by 36 starts at row (48 - 36) / 2 = 6 and leaves an even margin
    // above and below.
    mvImageBoxFill(thumbnail.Get(), 0, 0, kThumbnailWidth, kThumbnailHeight, 0xFFFFFFFF);
    if (!mvImageChangeResolution(thumbnail.Get(), (kThumbnailWidth - tw) / 2,
                                 (kThumbnailHeight - th) / 2, tw, th, image, 0, 0, width, height,
                                 MV_RESAMPLE_AREA, &err))
        return 0;
    return thumbnail.Release();
}

bool cmTagExportThumbnail(const std::string& path, MemHandle thumbnail)
{
    int err = 0;
    if (!mvAddStartMovraFile(path.c_str(), &err))
        return false;
    if (!mvSetMovraTag(thumbnail, ThumbnailTag, &err)) {
        // Once the start call has succeeded, the file is closed on the failure path too.
        mvCloseMovraTag(1, &err);
        return false;
    }
    return mvCloseMovraTag(1, &err) != 0;
}

std::string cmFormatDDRLog(int frameCount, bool pulldown, int inPoint)
{
    char text[160];
    // The in point is a frame count at 30 frames a second, so an hour is 108000 frames and a
    // minute 1800. For example, 109835 splits into 1:1:1:5.
    const int hours = inPoint / 108000;
    const int minutes = inPoint % 108000 / 1800;
    const int seconds = inPoint % 1800 / 30;
    const int frames = inPoint % 30;
    if (pulldown) {
        // Pulldown turns 4 frames into 5: 50 frames, 2s 2f at 24, become 50 + 12 = 62, which is 2s
        // 2f at 30.
        const int count30 = frameCount + frameCount / 4;
        std::snprintf(text, sizeof text,
                      "Export DDR   Time(24fps) %ds %df -> Time(30fps) %ds %df   RecInPoint "
                      "%d:%d:%d:%d\r\n",
                      frameCount / 24, frameCount % 24, count30 / 30, count30 % 30, hours, minutes,
                      seconds, frames);
    } else {
        std::snprintf(text, sizeof text, "Export DDR   Time %ds %df   RecInPoint %d:%d:%d:%d\r\n",
                      frameCount / 30, frameCount % 30, hours, minutes, seconds, frames);
    }
    return text;
}

std::string cmFormatLogTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[32];
    // tm_mon counts from 0, hence the added 1.
    std::snprintf(text, sizeof text, "[%02d-%02d %02d-%02d]", local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

void cmWriteExportLog(MvFile* log, std::string_view text)
{
    // No line end is added here, so the text must bring its own, as that of cmFormatDDRLog does.
    const std::string line = cmFormatLogTime() + " " + std::string(text);
    int ignored = 0;
    mvWriteFile(log, line.data(), line.size(), &ignored);
}

} // namespace movra
