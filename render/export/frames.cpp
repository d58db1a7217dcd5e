// The frames of one step of an export.
#include "core/messages/pending_error.h"
#include "render/compose/compositor.h"
#include "render/export/export_host.h"
#include "render/export/run.h"
#include "render/export/same_frame.h"
#include "render/export/writers.h"
#include "utility/feedback.h"
#include "utility/image/resample.h"

#include <cstring>
#include <utility>

namespace movra {
namespace {

bool IsPulldownHold(int frame)
{
    return frame % 4 == 2 || frame % 4 == 3;
}

void CopyImage(MemHandle target, MemHandle source)
{
    int ignored = 0;
    mvImageCopy(&target, source, &ignored);
}

// One field of the held frame is replaced by that of this frame.
void MixField(MemHandle previous, MemHandle current, bool isOddField)
{
    const LockedImage to(previous);
    const LockedImage from(current);
    if (!to || !from || to.Height() != from.Height())
        return;
    const size_t bytes = size_t(std::min(to.Get()->RowBytes, from.Get()->RowBytes));
    for (int y = isOddField ? 1 : 0; y < to.Height(); y += 2)
        std::memcpy(to.Row(y), from.Row(y), bytes);
}

// The failure of a recorder or a cancel ends the whole export.
bool EndExport(const ExportInfo& info)
{
    cmFinishExport(info);
    return false;
}

bool CompositeFrame(const ExportInfo& info, int frame)
{
    // A frame with nothing to composite would not hear a cancel otherwise.
    if (mvAbort()) {
        cmSetErrorID(Message::UserAbort, {.Force = true});
        return EndExport(info);
    }
    ExportState& state = cmExportState();
    const bool isShown = state.Window && ExportHost::Newest().IsScoreOpen(*state.Window) &&
                         Host().GetScoreWindow() == state.Window;
    CompositeView* view = isShown ? RenderHost::Newest().GetCompositeView() : nullptr;
    int err = 0;
    if (!cmCompositeFrameAndSetErrorID2(state.Score, frame, ExportSettings(info),
                                        {state.FrameImage.Get(), view}, err))
        return err == MVERR_ABORT ? EndExport(info) : EndScore(info, false);
    if (isShown) {
        ScoreWndInfo& window = cmGetScoreWndInfo(*state.Window);
        if (mvImageGetWidthDirect(window.RenderImage.Get()) ==
                mvImageGetWidthDirect(state.FrameImage.Get()) &&
            mvImageGetHeightDirect(window.RenderImage.Get()) ==
                mvImageGetHeightDirect(state.FrameImage.Get()))
            CopyImage(window.RenderImage.Get(), state.FrameImage.Get());
        if (view)
            view->Invalidate();
    }
    return true;
}

bool WriteFile(const ExportInfo& info, MemHandle image, int number, bool pulldown)
{
    return cmExportHardDisk(image, number, info, pulldown);
}

// The pictures of a run, each numbered, or once; false, with the pending error, on a failure.
bool WritePictures(const ExportInfo& info, int pictures, bool pulldown, bool& isAborted)
{
    ExportState& state = cmExportState();
    if (info.DoesntExportSameImage) {
        if (pictures > 0 && !WriteFile(info, FileSource(), state.FileNumber, pulldown))
            return false;
        state.FileNumber += state.FrameStep * pictures;
        return true;
    }
    for (int i = 0; i < pictures; ++i) {
        if (!WriteFile(info, FileSource(), state.FileNumber, pulldown))
            return false;
        state.FileNumber += state.FrameStep;
        if (mvAbort()) {
            cmSetErrorID(Message::UserAbort, {.Force = true});
            isAborted = true;
            return false;
        }
    }
    return true;
}

// How many of the frames that follow show the same picture, and how many pictures this frame
// and they make, with the fields that the pulldown adds and takes away.
std::pair<int, int> CountPictures(const ExportInfo& info, int frame, bool pulldown)
{
    const ExportState& state = cmExportState();
    int same = 0;
    int extra = 0;
    for (int next = frame + state.FrameStep;
         next <= info.EndFrame && cmIsSameFrame(state.Score, frame, next);
         next += state.FrameStep) {
        ++same;
        extra += pulldown && next % 4 == 3 ? 1 : 0;
    }
    return {same, extra + same + 1 - (pulldown && frame % 4 == 2 ? 1 : 0)};
}

} // namespace

MemHandle FileSource()
{
    const ExportState& state = cmExportState();
    return state.FileImage ? state.FileImage.Get() : state.FrameImage.Get();
}

void Resample(MemHandle target, MemHandle source)
{
    int ignored = 0;
    mvImageChangeResolution(target, 0, 0, mvImageGetWidthDirect(target),
                            mvImageGetHeightDirect(target), source, 0, 0,
                            mvImageGetWidthDirect(source), mvImageGetHeightDirect(source),
                            MV_RESAMPLE_SMOOTH, &ignored);
}

bool EndScore(const ExportInfo& info, bool result)
{
    ExportState& state = cmExportState();
    // A movie that failed is not put in place of the file that it was to replace.
    if (!result) {
        cmAbandonExportMovie();
    } else if (state.IsMovieOpen) {
        cmCloseExportMovie(info.DoesExportSound &&
                           (state.PlugIn.Format.Capabilities & FPCAP_SOUND) != 0);
        result = cmGetErrorID() == Message::None;
    }
    if (!cmIsBatchExport()) {
        cmFinishExport(info);
        return result;
    }
    if (state.Window)
        ExportHost::Newest().CloseScore(*std::exchange(state.Window, nullptr));
    if (result && state.Log) {
        cmWriteExportLog(state.Log, "Close Score.\r\n");
        cmWriteExportLog(state.Log, "Export Done.\r\n\r\n");
    }
    state.HasBegunScore = false;
    if (++state.BatchIndex < state.Batch.size()) {
        state.FreeImages();
    } else {
        cmFinishExport(info);
    }
    return result;
}

namespace {

// After the last frame, which showed as many pictures: the recorder's still frames, and the file
// of the last number.
bool EndFrames(const ExportInfo& info, int pictures, bool pulldown)
{
    ExportState& state = cmExportState();
    if (info.DoesExportDDR && info.EndStill > 0 &&
        !cmExportDDR(state.RecorderImage.Get(), info.EndStill))
        return EndExport(info);
    // So that the last frame's number exists too.
    if (info.DoesExportHardDisk && info.DoesntExportSameImage && pictures > 1 &&
        !state.HasMovieCapability() &&
        !WriteFile(info, FileSource(), state.FileNumber - state.FrameStep, pulldown))
        return EndScore(info, false);
    return EndScore(info, true);
}

} // namespace

bool cmExecExport(const ExportInfo& info, bool pulldown)
{
    ExportState& state = cmExportState();
    const int frame = state.CurrentFrame;
    const bool isHeld = pulldown && IsPulldownHold(frame);
    if (isHeld) {
        if (info.DoesExportDDR)
            CopyImage(state.RecorderPrevious.Get(), state.RecorderImage.Get());
        if (info.DoesExportHardDisk)
            CopyImage(state.FilePrevious.Get(), FileSource());
    }
    if (!CompositeFrame(info, frame))
        return false;
    if (info.DoesExportDDR)
        Resample(state.RecorderImage.Get(), state.FrameImage.Get());
    if (state.FileImage)
        Resample(state.FileImage.Get(), state.FrameImage.Get());

    if (info.DoesExportDDR && frame == info.StartFrame && info.StartStill > 0 &&
        !cmExportDDR(state.RecorderImage.Get(), info.StartStill))
        return EndExport(info);
    // The field of even lines comes from this frame, unless the preference inverts that.
    const bool isOddField = state.Preferences.DoesInvertTeleCineField;
    if (isHeld) {
        if (info.DoesExportDDR)
            MixField(state.RecorderPrevious.Get(), state.RecorderImage.Get(), isOddField);
        if (info.DoesExportHardDisk)
            MixField(state.FilePrevious.Get(), FileSource(), isOddField);
    }

    const int step = state.FrameStep;
    const auto [same, pictures] = CountPictures(info, frame, pulldown);

    if (isHeld) {
        if (info.DoesExportDDR && !cmExportDDR(state.RecorderPrevious.Get(), 1))
            return EndExport(info);
        if (info.DoesExportHardDisk) {
            if (!WriteFile(info, state.FilePrevious.Get(), state.FileNumber, pulldown))
                return EndScore(info, false);
            ++state.FileNumber;
        }
    }
    if (info.DoesExportDDR && pictures > 0 && !cmExportDDR(state.RecorderImage.Get(), pictures))
        return EndExport(info);
    bool isAborted = false;
    if (info.DoesExportHardDisk && !WritePictures(info, pictures, pulldown, isAborted))
        return isAborted ? EndExport(info) : EndScore(info, false);

    state.CurrentFrame += (same + 1) * step;
    return state.CurrentFrame <= info.EndFrame || EndFrames(info, pictures, pulldown);
}

} // namespace movra
