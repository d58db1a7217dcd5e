// The fast kernel's other goals: time that grows with the pixel count, layers hidden behind an
// opaque one that cost next to nothing, and a Stage that keeps up with playback.
#include "bench/report.h"
#include "bench/shots.h"
#include "bench/verbs.h"
#include "core/score/accessors.h"
#include "render/compose/compositor.h"
#include "render/compose/fast/span_kernels.h"
#include "stage/stage_image.h"
#include "utility/file/path.h"

#include <cstdio>

namespace movra {
namespace {

// The sheets named, or the sample.
std::optional<std::vector<std::pair<std::string, ScoreData>>> SheetsOf(Arguments arguments)
{
    std::vector<std::pair<std::string, ScoreData>> sheets;
    // The sheets keep the order of the arguments, and one that fails to load refuses the whole
    // run, so no table is printed for only some of them.
    for (const std::string& path : arguments) {
        auto score = LoadSheet(path);
        if (!score)
            return std::nullopt;
        sheets.emplace_back(mvGetFileNamefromFullPath(path), std::move(*score));
    }
    // The sample is used only when no path was given, so the list handed back holds at least one
    // sheet.
    if (arguments.empty()) {
        auto sample = LoadSample();
        if (!sample)
            return std::nullopt;
        sheets.emplace_back("sample", std::move(*sample));
    }
    return sheets;
}

// The same picture at `factor` times the width and height: the camera sees the same part of the
// stage through more pixels.
ScoreData Enlarged(ScoreData score, double factor)
{
    // The size is cut to whole pixels. At factor 2 a 960 x 540 camera becomes 1920 x 1080, and
    // below a scale of 1.0 becomes 0.5 while a centre of 480 becomes 960.
    score.Header.CameraWidth = int(score.Header.CameraWidth * factor);
    score.Header.CameraHeight = int(score.Header.CameraHeight * factor);
    // The camera has its own scale and centre in each frame, so every frame has to be changed; one
    // left out would show another part of the stage.
    for (int frame = 0; frame < score.Header.FrameCount; ++frame) {
        CameraFrame camera = cmGetCameraFrame(score, frame);
        camera.ScaleX /= factor;
        camera.ScaleY /= factor;
        camera.CenterX *= factor;
        camera.CenterY *= factor;
        cmSetCameraFrame(score, frame, camera);
    }
    return score;
}

// Twenty layers more, copies of the sheet's, on the pegbar of its first layer and behind it.
ScoreData WithTwentyBehind(ScoreData score)
{
    constexpr int kAdded = 20;
    const std::vector<LayerRecord> own = score.Layers;
    std::vector<LayerRecord> behind;
    // The sheet's own layers are taken in turn, over and over: with three layers the copies are of
    // 0, 1, 2, 0, 1 and so on. The remainder needs a sheet with at least one layer.
    for (int i = 0; i < kAdded; ++i) {
        LayerRecord copy = own[size_t(i) % own.size()];
        // Only the pegbar is replaced. A copy keeps its cells, and with them its own position and
        // cels.
        copy.Tap = own.front().Tap;
        behind.push_back(std::move(copy));
    }
    // The front of the vector is the back of the picture. The layer count in the header has to
    // follow the vector, so it is set again right after.
    score.Layers.insert(score.Layers.begin(), behind.begin(), behind.end());
    score.Header.LayerCount = int(score.Layers.size());
    return score;
}

// The pixels of a frame as the fast kernel composes it.
std::vector<Argb> PixelsOf(const ScoreData& score, int frame)
{
    const int width = score.Header.CameraWidth;
    const int height = score.Header.CameraHeight;
    const OwnedHandle image(mvImageCreate(width, height, 32, nullptr));
    int err = 0;
    if (!image || !cmCompositeFrameAndSetErrorID2(score, frame, cmGetCompositeInfo(score),
                                                  {image.Get()}, err))
        return {};
    std::vector<Argb> pixels;
    const LockedImage locked(image.Get());
    // The rows are joined from top to bottom into one vector, so that two frames can be compared
    // with a single ==.
    for (int y = 0; y < height; ++y)
        pixels.insert(pixels.end(), locked.ArgbRow(y).begin(), locked.ArgbRow(y).end());
    return pixels;
}

} // namespace

Outcome BenchSizes(Arguments arguments)
{
    const auto sheets = SheetsOf(arguments);
    if (!sheets)
        return Outcome::Refused;
    std::printf("ms a frame, fast kernel, one thread, cels cached; per pixel beside 960 x 540\n\n");
    std::printf("| sheet  |      size |      ms | ns a pixel | per pixel |\n");
    std::printf("|--------|-----------|---------|------------|-----------|\n");
    for (const auto& [name, score] : *sheets) {
        // Dividing by this brings sheets of different sizes to the same widths. A camera 3840 wide
        // has a base of 2, so the factors become 0.25, 0.5 and 1, and the widths 960, 1920 and
        // 3840. The height follows the sheet's own proportions.
        const double base = score.Header.CameraWidth / 1920.0;
        std::optional<double> smallest;
        for (const double factor : {0.5, 1.0, 2.0}) {
            const ScoreData sized = Enlarged(score, factor / base);
            const auto ms = TimeFrames(sized, FramesOf(sized), FastFrameKernel(), 1);
            if (!ms)
                return Outcome::Refused;
            // A millisecond is 1e6 nanoseconds: 10.368 ms for 1920 x 1080, which is 2,073,600
            // pixels, comes to 5 ns a pixel.
            const double perPixel =
                *ms * 1e6 / (double(sized.Header.CameraWidth) * sized.Header.CameraHeight);
            // Set by the first and smallest size and kept from then on, so the last column starts
            // at 1.00 for each sheet. If that size took 5 ns a pixel, a later one at 6 ns shows
            // 1.20. A figure near 1 means that time grows with the pixel count.
            smallest = smallest.value_or(perPixel);
            std::printf("| %-6s | %4d x %4d | %7.1f | %10.2f | %9.2f |\n", name.c_str(),
                        sized.Header.CameraWidth, sized.Header.CameraHeight, *ms, perPixel,
                        perPixel / *smallest);
            // Flushed so that each row appears as soon as it is measured, even when the output is
            // a pipe.
            std::fflush(stdout);
        }
    }
    return Outcome::Done;
}

Outcome BenchOcclusion(Arguments arguments)
{
    const auto sheets = SheetsOf(arguments);
    if (!sheets)
        return Outcome::Refused;
    std::printf("ms a frame, fast kernel, one thread, cels cached; twenty layers more behind the "
                "first\n\n");
    std::printf("| sheet  |  as it is | twenty behind |  added | same bytes |\n");
    std::printf("|--------|-----------|---------------|--------|------------|\n");
    for (const auto& [name, score] : *sheets) {
        const ScoreData deeper = WithTwentyBehind(score);
        // The added layers leave the frame count alone, so the same frame numbers serve both
        // sheets.
        const std::vector<int> frames = FramesOf(score);
        // The least of a few tries, taken in turns, since the difference is small.
        std::optional<double> alone;
        std::optional<double> behind;
        for (int i = 0; i < 3; ++i) {
            const auto once = TimeFrames(score, frames, FastFrameKernel(), 1);
            const auto deeperOnce = TimeFrames(deeper, frames, FastFrameKernel(), 1);
            if (!once || !deeperOnce)
                return Outcome::Refused;
            // In the first round there is no earlier time, so value_or compares the new one with
            // itself.
            alone = std::min(*once, alone.value_or(*once));
            behind = std::min(*deeperOnce, behind.value_or(*deeperOnce));
        }
        bool isSame = true;
        // The pictures are compared outside the timing. Once one frame differs, the && skips
        // composing the rest.
        for (const int frame : frames)
            isSame = isSame && PixelsOf(score, frame) == PixelsOf(deeper, frame);
        // The added share is relative to the sheet as it is: 10.0 ms alone and 10.3 ms with the
        // layers behind gives 3.0%.
        std::printf("| %-6s | %9.1f | %13.1f | %5.1f%% | %10s |\n", name.c_str(), *alone, *behind,
                    (*behind / *alone - 1) * 100, isSame ? "yes" : "no");
        std::fflush(stdout);
    }
    return Outcome::Done;
}

Outcome BenchStage(Arguments arguments)
{
    // Not const, unlike in the other benchmarks, because playing a sheet moves its current frame.
    auto sheets = SheetsOf(arguments);
    if (!sheets)
        return Outcome::Refused;
    const PreferenceInfo general;
    // The default zoom without its sign is used as a divisor: the stage's width and height are
    // both divided by it, for the image and for the rectangle drawn.
    const int reduction = std::abs(StageWindowState().Zoom);
    const StageLook look = {.Mapping = {reduction, {general.StageCenterX, general.StageCenterY}},
                            .ShowMode = kShowImage,
                            .BackColor = general.StageBackColor};
    const OwnedHandle image(mvImageCreate(general.StageWidth / reduction,
                                          general.StageHeight / reduction, 24, nullptr));
    const MvRect whole = {0, 0, general.StageWidth / reduction, general.StageHeight / reduction};
    std::printf("The Stage in Image mode at 1/%d, %d x %d, playing every frame\n\n", reduction,
                whole.Right, whole.Bottom);
    std::printf("| sheet  | frames | ms a frame | frame time | share |\n");
    std::printf("|--------|--------|------------|------------|-------|\n");
    for (auto& [name, shot] : *sheets) {
        ScoreData& score = shot; // a lambda may not name a binding
        const auto play = [&] {
            bool isSound = true;
            for (int frame = 0; frame < score.Header.FrameCount; ++frame) {
                score.Header.CurrentFrame = frame;
                // The drawing stands to the left of the &&, so the remaining frames are still
                // drawn after one has failed.
                isSound = cmDrawStageImage(score, look, image.Get(), whole) != StageDrawn::Failed &&
                          isSound;
            }
            return isSound;
        };
        // The first pass is not timed. It finds out whether every frame can be drawn, and it keeps
        // work done only on first use out of the figure taken from the second pass.
        if (!play())
            return Outcome::Refused;
        const Stopwatch clock;
        play();
        const double ms = clock.Milliseconds() / score.Header.FrameCount;
        // The time that playback allows a frame. At 24 frames a second it is 41.7 ms, so a frame
        // drawn in 10 ms takes a share of 24%. The max keeps a rate of 0 from dividing by zero.
        const double budget = 1000.0 / std::max(score.Header.FrameRate, 1);
        std::printf("| %-6s | %6d | %10.1f | %10.1f | %4.0f%% |\n", name.c_str(),
                    score.Header.FrameCount, ms, budget, ms / budget * 100);
    }
    return Outcome::Done;
}

} // namespace movra
