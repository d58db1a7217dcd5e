// The kernels side by side, and beside pixman, on the same frames in one run, so that the
// ratios hold however busy the machine is.
#include "bench/pixman_frames.h"
#include "bench/report.h"
#include "bench/shots.h"
#include "bench/verbs.h"
#include "core/file/nesting_check.h"
#include "core/file/score_file.h"
#include "core/score/accessors.h"
#include "platform/module.h"
#include "render/compose/compositor.h"
#include "render/compose/fast/span_kernels.h"
#include "utility/file/path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace movra {
namespace {

// One shot, as the sheet has it or changed.
struct Shot {
    std::string Name;
    ScoreData Score;
};

// Whole-pixel moves only: the camera and the pegbars keep their size and angle, and stand on
// whole pixels.
void ToWholePixels(ScoreData& score)
{
    // Works on the part that camera and pegbar rows share. Halves round away from zero, so 12.5
    // becomes 13 and -12.5 becomes -13.
    const auto settle = [](Placement& placement) {
        placement.PositionX = std::round(placement.PositionX);
        placement.PositionY = std::round(placement.PositionY);
        placement.ScaleX = placement.ScaleY = 100;
        placement.RotationZ = 0;
    };
    for (int frame = 0; frame < score.Header.FrameCount; ++frame) {
        // The row is a copy, so it has to be set back for the change to reach the sheet.
        CameraFrame camera = cmGetCameraFrame(score, frame);
        settle(camera);
        cmSetCameraFrame(score, frame, camera);
        for (int tap = 0; tap < int(score.Taps.size()); ++tap) {
            TapFrame row = cmGetTapFrame(score, tap, frame);
            settle(row);
            cmSetTapFrame(score, tap, frame, row);
        }
    }
}

void BlurEverything(ScoreData& score)
{
    for (int frame = 0; frame < score.Header.FrameCount; ++frame) {
        CameraFrame camera = cmGetCameraFrame(score, frame);
        camera.MotionBlur = 100;
        cmSetCameraFrame(score, frame, camera);
    }
}

// The layers of the frames as the compositor places them.
std::vector<FrameLayers> LayersOf(const ScoreData& score, std::span<const int> frames)
{
    std::vector<FrameLayers> all;
    const CompositeInfo settings = cmGetCompositeInfo(score);
    for (const int frame : frames) {
        FrameLayers layers = {CollectLayers(score, frame, settings, nullptr), settings.BackColor};
        for (CompositeLayer& layer : layers.Layers) {
            int err = 0;
            // Looks in the cel cache first and prepares the image only on a miss.
            layer.Image = cmFindCelCache(layer.Recipe, score, frame);
            if (!layer.Image)
                layer.Image =
                    cmPrepareLayerImage(layer.Recipe, score, layer.LayerIndex, frame, 1, err);
            if (!layer.Image)
                return {};
            layer.Bounds = BoundsOf(layer);
        }
        cmSortLayersByDepth(score, layers.Layers, frame);
        all.push_back(std::move(layers));
    }
    return all;
}

// One thread's time of the fast kernel and pixman's bilinear time, in ms a frame.
struct RowTimes {
    double Fast = 0;
    double Bilinear = 0;
};

// Times one shot with each kernel and with pixman and prints its row; nothing is printed or
// returned when a kernel fails on a frame. In the ratio columns, less than 1 means that the fast
// kernel beats pixman: 12 ms against 24 gives 0.50. The last column is the gain from four threads,
// so 12 ms falling to 4 gives 3.00.
std::optional<RowTimes> PrintRow(const Shot& shot)
{
    const ScoreData& score = shot.Score;
    const std::vector<int> frames = FramesOf(score);
    const auto plain = TimeFrames(score, frames, BlendFrameSpan, 1);
    const auto fast = TimeFrames(score, frames, FastFrameKernel(), 1);
    const auto four = TimeFrames(score, frames, FastFrameKernel(), 4);
    if (!plain || !fast || !four)
        return std::nullopt;
    const std::vector<FrameLayers> layers = LayersOf(score, frames);
    PixmanFrames pixman(score.Header.CameraWidth, score.Header.CameraHeight);
    // Compose is given all the frames at once, so its time is divided to compare with the times a
    // frame above.
    const double count = double(layers.size());
    const double nearest = pixman.Compose(layers, PixmanFrames::Filter::Nearest) / count;
    const double bilinear = pixman.Compose(layers, PixmanFrames::Filter::Bilinear) / count;
    std::printf("| %-9s | %8.1f | %7.1f | %7.1f | %7.1f | %8.1f | %6.2f | %7.2f | %7.2f |\n",
                shot.Name.c_str(), *plain, *fast, *four, nearest, bilinear, *fast / nearest,
                *fast / bilinear, *fast / *four);
    return RowTimes{*fast, bilinear};
}

// The goals of blur and effects are set against pixman's bilinear time on the truck, B: each
// row's fast time over that B, when a row is the truck.
void PrintAgainstTruck(const std::vector<Shot>& shots, const std::vector<RowTimes>& times)
{
    // Compares the name up to its first dot, so a file called truck.tsf counts, and so does the
    // plain name that BenchTable gives.
    const auto truck = std::ranges::find_if(shots, [](const Shot& shot) {
        return shot.Name.substr(0, shot.Name.find('.')) == "truck";
    });
    if (truck == shots.end())
        return;
    // The two lists run in parallel: PrintTable adds one time for each shot, in order, and does
    // not get here if a row failed.
    const double b = times[size_t(truck - shots.begin())].Bilinear;
    std::printf("\nB, pixman's bilinear time on the truck: %.1f ms; fast / B:", b);
    const char* separator = "";
    for (size_t row = 0; row < shots.size(); ++row)
        if (&shots[row] != &*truck) {
            std::printf("%s %s %.2f", separator, shots[row].Name.c_str(), times[row].Fast / b);
            separator = ",";
        }
    std::printf("\n");
}

// Needs at least one shot, since the heading takes its camera size from the first one.
bool PrintTable(const std::vector<Shot>& shots, const std::string& title)
{
    const ScoreHeader& header = shots.front().Score.Header;
    std::printf("%s: %d x %d, ms a frame, cels cached, one thread unless said\n\n", title.c_str(),
                header.CameraWidth, header.CameraHeight);
    std::printf(
        "| sheet     |    plain |    fast | fast x4 | nearest | bilinear | /near. | /bilin. | "
        "x4 gain |\n");
    std::printf(
        "|-----------|----------|---------|---------|---------|----------|--------|---------|"
        "---------|\n");
    std::vector<RowTimes> times;
    for (const Shot& shot : shots) {
        // Shows the rows finished so far while the next, slow one is being timed.
        std::fflush(stdout);
        const auto row = PrintRow(shot);
        if (!row)
            return false;
        times.push_back(*row);
    }
    PrintAgainstTruck(shots, times);
    return true;
}

} // namespace

std::vector<int> FramesOf(const ScoreData& score)
{
    // The plain kernels are slow, and a few frames tell.
    constexpr size_t kFrameCount = 3;
    // Spreads the frames over the sheet: 100 frames give a stride of 33 and the frames 0, 33 and
    // 66. A sheet of 2 frames would give a stride of 0, with which the loop would never advance,
    // so it is held to 1.
    const int stride = std::max(1, score.Header.FrameCount / int(kFrameCount));
    std::vector<int> frames;
    for (int frame = 0; frame < score.Header.FrameCount && frames.size() < kFrameCount;
         frame += stride)
        frames.push_back(frame);
    return frames;
}

// Gives the mean time of a frame in milliseconds, or nothing if a frame fails. The frames are
// composed twice, into the same image, and only the second round is timed, so that work which the
// first round leaves cached, such as preparing cels, stays out of the figure.
std::optional<double> TimeFrames(const ScoreData& score, std::span<const int> frames,
                                 SpanKernel kernel, int threads)
{
    CompositeInfo settings = cmGetCompositeInfo(score);
    settings.ScoreThreads = threads;
    const OwnedHandle image(
        mvImageCreate(score.Header.CameraWidth, score.Header.CameraHeight, 32, nullptr));
    // The kernel is set for the compositor as a whole and not for this call, so it is put back to
    // null once the rounds are over. A return added in between would leave it set for later work.
    SetFrameKernel(kernel);
    const auto compose = [&](int frame) {
        int err = 0;
        return cmCompositeFrameAndSetErrorID2(score, frame, settings, {image.Get()}, err);
    };
    // After the first failure the remaining frames of both rounds are skipped, and the time is
    // thrown away.
    bool isSound = true;
    for (const int frame : frames)
        isSound = isSound && compose(frame);
    const Stopwatch clock;
    for (const int frame : frames)
        isSound = isSound && compose(frame);
    SetFrameKernel(nullptr);
    return isSound ? std::optional(clock.Milliseconds() / double(frames.size())) : std::nullopt;
}

// A sheet that reads well is still refused when the check for nesting loops fails.
std::optional<ScoreData> LoadSheet(const std::string& path)
{
    auto score = cmReadScoreFile(path, nullptr, OpenMode::Batch);
    if (!score || !cmCheckNestingLoopAndSetErrorID(ScoreWindow(*score, path)))
        return std::nullopt;
    return score;
}

std::optional<ScoreData> LoadSample()
{
    // Looked for beside the program, so the bench can be started from any working directory.
    auto score = LoadSheet(JoinPath(mvGetFolderfromFullPath(GetProgramPath()), "Sample/Crane.tsf"));
    if (!score)
        return std::nullopt;
    // Changes only the copy in memory; the sample's file stays as it is.
    CompositeInfo settings = cmGetCompositeInfo(*score);
    settings.Resolution = RenderQuality::Good;
    cmSetCompositeInfo(*score, settings);
    return score;
}

Outcome BenchCompare(Arguments arguments)
{
    std::vector<Shot> shots;
    for (const std::string& path : arguments) {
        auto score = LoadSheet(path);
        if (!score)
            return Outcome::Refused;
        shots.push_back({std::string(mvGetFileNamefromFullPath(path)), std::move(*score)});
    }
    // With no sheets given this refuses before PrintTable, which could not take an empty list.
    return !shots.empty() && PrintTable(shots, "sheets") ? Outcome::Done : Outcome::Refused;
}

Outcome BenchTable(Arguments /*arguments*/)
{
    auto truck = LoadSample();
    if (!truck)
        return Outcome::Refused;
    // Three separate copies of one sheet, so that the changes below to the first and the last
    // leave the truck as loaded. Its name is the one that PrintAgainstTruck looks for.
    std::vector<Shot> shots = {{"pan", *truck}, {"truck", *truck}, {"blur", *truck}};
    ToWholePixels(shots[0].Score);
    BlurEverything(shots[2].Score);
    return PrintTable(shots, "The sample, at Resolution 4") ? Outcome::Done : Outcome::Refused;
}

} // namespace movra
