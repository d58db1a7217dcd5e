/*
 * Turns a byte string into an X-sheet file, reads it and, if a score comes out, checks that it can
 * be saved, loaded again as an equal score and drawn. Input the reader refuses ends the check
 * without a complaint. Saving is checked before drawing because Render caps the camera size in the
 * score itself, and the comparison needs the score as it was read.
 */
#include "tests/fuzz/sheet_check.h"

#include "core/edit/score_window.h"
#include "core/file/nesting_check.h"
#include "core/file/paths.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "render/compose/compositor.h"

#include <algorithm>

namespace movra {
namespace {

// Small enough that every input renders quickly.
constexpr int kLargestFrameSide = 64;

void Render(ScoreData& score, const std::string& path)
{
    ScoreHeader header = cmGetScoreHeader(score);
    header.CameraWidth = std::min(header.CameraWidth, kLargestFrameSide);
    header.CameraHeight = std::min(header.CameraHeight, kLargestFrameSide);
    cmSetScoreHeader(score, header);
    // Compositing starts only once the nesting check has passed. The error ID a failed check sets
    // is cleared at the end of CheckSheetFile.
    if (!cmCheckNestingLoopAndSetErrorID(ScoreWindow(score, path)))
        return;

    const OwnedHandle image(mvImageCreate(header.CameraWidth, header.CameraHeight, 32, nullptr));
    Expect(image.Get() != 0, "a small frame can be made");
    // The first and the last frame; a sheet of one frame draws frame 0 twice.
    for (const int frame : {0, header.FrameCount - 1}) {
        int err = 0;
        cmCompositeFrame(score, frame, cmGetCompositeInfo(score), {image.Get()}, err);
    }
}

// A folder is stored with its last separator, for which a name as long as the whole text leaves no
// room: such a sheet opens, but is refused when saved.
bool FitsTheFormat(const ScoreData& score, const std::string& path)
{
    // A folder for which ToStoredPath gives nothing counts as fitting.
    return std::ranges::all_of(score.CelBanks, [&](const CelBankRecord& celBank) {
        const auto stored = ToStoredPath(celBank.Folder, SheetFolderOf(path));
        return !stored || stored->size() <= kMaxNameLength;
    });
}

void CheckSaving(const ScoreData& score, const ScoreWindowValues& window, const std::string& saved)
{
    Expect(cmWriteScoreFile(score, saved, window), "what was read can be saved");
    ScoreWindowValues windowAgain;
    auto again = cmReadScoreFile(saved, &windowAgain, OpenMode::Batch);
    Expect(again.has_value(), "what was saved loads");
    again->Header.Name = score.Header.Name; // That of the file.
    Expect(*again == score && windowAgain == window, "what was saved loads equal");
}

} // namespace

void CheckSheetFile(ByteSpan file)
{
    LoadPlugIns();
    const std::string path = WriteInput(file, "Fuzzed.tsf");
    ScoreWindowValues window;
    auto score = cmReadScoreFile(path, &window, OpenMode::Batch);
    if (score) {
        const std::string saved = WriteInput({}, "Saved.tsf");
        if (FitsTheFormat(*score, saved))
            CheckSaving(*score, window, saved);
        else
            Expect(!cmWriteScoreFile(*score, saved, window) &&
                       cmGetErrorID() == Message::CannotSaveScore,
                   "what the format cannot hold is refused");
        Render(*score, path);
    }
    // The fuzzer runs many inputs in one process, so an error left here would still be set for the
    // next one.
    cmClearErrorID();
}

} // namespace movra
