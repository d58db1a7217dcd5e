/*
 * Finds the disk recorder, converts time codes to and from frames of its clock, and records a
 * single image as a complete recording: find, stretch, start, record, finish. Each failure is left
 * as the pending error.
 */
#include "render/export/recorder.h"

#include "core/messages/pending_error.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "render/export/export_state.h"
#include "utility/feedback.h"
#include "utility/image/image.h"

namespace movra {
namespace {

constexpr int kFramesPerHour = 60 * 60 * DDR_FRAMES_PER_SECOND;
constexpr int kFramesPerMinute = 60 * DDR_FRAMES_PER_SECOND;

// The recorder takes 24-bit pictures of its own size.
OwnedHandle MakeRecorderPicture(MemHandle image, const MvRect& size)
{
    int err = 0;
    OwnedHandle picture(mvImageCreate(size.Right, size.Bottom, 24, &err));
    if (!picture) {
        FailForWantOfMemory("cmSendToDDR mvImageCreate failure :");
        return {};
    }
    // Stretches over the whole picture, so the image's proportions are not kept.
    Resample(picture.Get(), image);
    return picture;
}

} // namespace

std::optional<uint32_t> cmFindDDRMachine(int ddrMachine)
{
    // The lower bound is tested first, so the conversion to unsigned never sees a negative number.
    if (ddrMachine < 1 || uint32_t(ddrMachine) > mvGetDDRPlugInCount()) {
        cmSetDDRErrorID(MVERR_NO_PLUGIN);
        return std::nullopt;
    }
    return uint32_t(ddrMachine - 1);
}

std::optional<MvRect> cmFindDiskRecorder(uint32_t recorder)
{
    int err = 0;
    int16_t sizeMode = 0;
    if (!mvDDRPlugInFindDiskRecorder(recorder, &err) ||
        !mvGetDDRPlugInSizeMode(recorder, &sizeMode, &err)) {
        // A plug-in may fail without giving a code; a general device failure then stands in, so
        // that the error is never zero.
        cmSetDDRErrorID(err != 0 ? err : MVERR_DEVICE_FAILURE);
        return std::nullopt;
    }
    return MvRect{0, 0, 720, sizeMode == DDR_SIZE_720_BY_576 ? 576 : 486};
}

int cmTimeCodeToFrames(const TimeCode& code)
{
    // Hours 1, minutes 1, seconds 2 and frames 0 make 3662 * DDR_FRAMES_PER_SECOND, which
    // cmFramesToTimeCode takes apart into the same four numbers.
    return code.Hours * kFramesPerHour + code.Minutes * kFramesPerMinute +
           code.Seconds * DDR_FRAMES_PER_SECOND + code.Frames;
}

TimeCode cmFramesToTimeCode(int frames)
{
    return {frames / kFramesPerHour, frames % kFramesPerHour / kFramesPerMinute,
            frames % kFramesPerMinute / DDR_FRAMES_PER_SECOND, frames % DDR_FRAMES_PER_SECOND};
}

bool cmSendToDDR(MemHandle image, uint32_t recorder, int frame)
{
    const auto size = cmFindDiskRecorder(recorder);
    const OwnedHandle picture = size ? MakeRecorderPicture(image, *size) : OwnedHandle();
    if (!picture)
        return false;
    int err = 0;
    const TimeCode at = cmFramesToTimeCode(frame);
    if (!mvDDRPlugInStartDiskRecorder(recorder, uint32_t(at.Hours), uint32_t(at.Minutes),
                                      uint32_t(at.Seconds), uint32_t(at.Frames), &err))
        return cmSetDDRErrorID(err != 0 ? err : MVERR_DEVICE_FAILURE);
    // mvAbort is handed over so that the recorder can notice a cancel while it works; that comes
    // back as MVERR_ABORT and is reported as the user's own abort.
    const bool isRecorded = mvDDRPlugInRecDiskRecorder(recorder, picture.Get(), 1, &mvAbort, &err);
    int ignored = 0;
    // Finishing comes before the result is looked at, so a failed recording is closed too. Its
    // code goes to a separate variable, to keep err for the message.
    mvDDRPlugInFinishDiskRecorder(recorder, &ignored);
    if (!isRecorded)
        cmSetErrorID(err == MVERR_ABORT ? Message::UserAbort : Message::CannotExportToDDR,
                     {.Diagnostic = "cmSendToDDR mvDDRPlugInRecDiskRecorder failure :",
                      .Code = err,
                      .Force = true});
    return isRecorded;
}

} // namespace movra
