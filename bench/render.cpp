/*
 * Composites a range of a sheet's frames and prints the time per frame. BenchRender checks the
 * options and the sheet, stores the thread count in the sheet's settings, and then calls
 * RenderFrames twice with the same image. The first pass is not timed and writes the files if a
 * folder was given; the second is the one measured.
 */
#include "bench/report.h"
#include "bench/verbs.h"
#include "core/file/nesting_check.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "render/compose/compositor.h"

#include <cstdio>

namespace movra {
namespace {

struct RenderOptions {
    NumberedFrames Frames;
    std::string Folder;
    int Threads = 1;
};

std::optional<RenderOptions> ParseOptions(Arguments words)
{
    RenderOptions options;
    char excess = 0;
    for (; words.size() >= 2; words = words.subspan(2)) {
        const std::string& value = words[1];
        if (words[0] == "--out" && !value.empty()) {
            options.Folder = value;
        } else if (words[0] == "--frames") {
            const auto frames = ReadFrameNumbers(value);
            if (!frames)
                return std::nullopt;
            options.Frames = *frames;
        } else if (!(words[0] == "--threads" &&
                     std::sscanf(value.c_str(), "%1d%c", &options.Threads, &excess) == 1)) {
            return std::nullopt;
        }
    }
    // ReadFrameNumbers returns no First below 1, so that test fails only when --frames was left
    // out.
    const bool isValid = words.empty() && options.Frames.First >= 1 &&
                         (options.Threads == 1 || options.Threads == 2 || options.Threads == 4);
    return isValid ? std::optional(options) : std::nullopt;
}

// Stops at the first frame that fails. Each frame overwrites `image`, so a frame has to be written
// out before the next one is composited. An empty folder means that nothing is written.
bool RenderFrames(const ScoreData& score, const RenderOptions& options, MemHandle image)
{
    int err = 0;
    for (int number = options.Frames.First; number <= options.Frames.Last; ++number) {
        // Frame numbers count from 1 outside and from 0 in the compositor, so frame 5 is asked for
        // as 4.
        if (!cmCompositeFrameAndSetErrorID2(score, number - 1, cmGetCompositeInfo(score), {image},
                                            err) ||
            (!options.Folder.empty() && !WriteNumberedImage(options.Folder, number, image)))
            return false;
    }
    return true;
}

} // namespace

Outcome BenchRender(Arguments arguments)
{
    auto options = arguments.empty() ? std::nullopt : ParseOptions(arguments.subspan(1));
    if (!options)
        return Outcome::Misused;
    auto score = cmReadScoreFile(arguments[0], nullptr, OpenMode::Batch);
    // The window is a temporary for the check. The sheet is not moved into it, since rendering
    // goes on using `score`.
    if (!score || !cmCheckNestingLoopAndSetErrorID(ScoreWindow(*score, arguments[0])))
        return Outcome::Refused;
    const ScoreHeader header = cmGetScoreHeader(*score);
    // The parser cannot know the sheet's length, so the upper end is checked here.
    if (options->Frames.Last > header.FrameCount) {
        std::fprintf(stderr, "The x-sheet has only %d frames.\n", header.FrameCount);
        return Outcome::Refused;
    }
    // The settings are read, changed and stored back to keep the others as they are. RenderFrames
    // reads them from the sheet, so this has to come first.
    CompositeInfo settings = cmGetCompositeInfo(*score);
    settings.ScoreThreads = options->Threads;
    cmSetCompositeInfo(*score, settings);

    const OwnedHandle image(mvImageCreate(header.CameraWidth, header.CameraHeight, 32, nullptr));
    if (!RenderFrames(*score, *options, image.Get()))
        return Outcome::Refused;

    // The second pass finds the cels in the cache, and writes nothing.
    options->Folder.clear();
    const Stopwatch rendering;
    if (!RenderFrames(*score, *options, image.Get()))
        return Outcome::Refused;
    // Both ends count: frames 5 to 8 are four.
    const int count = options->Frames.Last - options->Frames.First + 1;
    PrintFigures({{"frames", count}, {"ms_per_frame", rendering.Milliseconds() / count}});
    return Outcome::Done;
}

} // namespace movra
