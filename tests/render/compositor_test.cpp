/*
 * Composes small sheets and compares the pixels with values worked out by hand or with a second
 * rendering. A test builds its sheet with the fixture's helpers, alters cells, layers or settings,
 * and then composes the camera's frame with Render or the stage with RenderStage. Threads, tiles
 * and cancelling are checked on one scene of noise, where a misplaced row or tile shows up as a
 * difference. The sheet in score is shared state: Nest writes it to a file and replaces it, so
 * settings made before Nest belong to the inner sheet and later ones to the outer.
 */
#include "core/file/score_file.h"
#include "tests/render/fixture.h"
#include "utility/image/drawing.h"

#include <functional>
#include <random>
#include <thread>

namespace movra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Compositor : RenderTest {
    // Three layers of noise, which between them take every path of the kernels.
    void MakeBusyScene()
    {
        score.Header.CameraWidth = 95;
        score.Header.CameraHeight = 63;
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        std::mt19937 chance(7);
        for (int layer = 0; layer < 3; ++layer) {
            Pixels noise(70 * 50);
            std::ranges::generate(noise, chance);
            Show(layer, 70, noise);
            // The changes go to the cells of frame 1, so tests must render frame 1 to see them.
            // Layer 0 gets X -9 and no turn, layer 1 gets 2.3 and 9, layer 2 gets 13.6 and 18.
            Cell(layer, 1).PositionX = 11.3 * layer - 9;
            Cell(layer, 1).RotationZ = 9 * layer;
        }
        Cell(1, 1).MotionBlur = 60;
        score.Layers[2].Blend = BlendMode::Screen;
    }

    Pixels RenderStage(const StageView& stage, int frame = 0)
    {
        // The image holds the stage after reduction: 104 x 72 at reduction 4 needs 26 x 18 pixels.
        const OwnedHandle image(mvImageCreate(stage.Width / stage.Reduction,
                                              stage.Height / stage.Reduction, 24, nullptr));
        // An ASSERT would not compile here, as it returns no value from a function that must
        // return pixels.
        EXPECT_TRUE(
            cmCompositeFrame(score, frame, score.Composite, {image.Get(), nullptr, &stage}, err));
        return PixelsOf(image.Get());
    }

    // Saves the sheet so far for nesting, and begins a new one that shows it.
    void Nest(const char* name)
    {
        // A failed ASSERT leaves only Nest; the calling test goes on with the old sheet.
        ASSERT_TRUE(cmWriteScoreFile(score, folder / name, {}));
        score = NewSheet(26, 3);
        score.Header.CameraWidth = 4;
        score.Header.CameraHeight = 1;
        ShowFile(0, name);
    }
};

TEST_F(Compositor, OrdersLayersByDepthAndThenByNumber)
{
    // The strips are 3, 2 and 1 pixels long, so one rendering shows the whole order: pixel 0 lies
    // under all three layers, pixel 2 under red alone, and pixel 3 shows the background.
    Show(0, 3, Pixels(3, kRed));
    Show(1, 2, Pixels(2, kGreen));
    Show(2, 1, {kBlue});
    score.Composite.BackColor = Rgba(1, 2, 3, 0);
    EXPECT_THAT(Render(), ElementsAre(kBlue, kGreen, kRed, Rgba(1, 2, 3, 0)));
    Tap(2).PositionZ = Tap(0).PositionZ;
    EXPECT_EQ(Render()[0], kGreen);
    Tap(2).PositionZ += 0.5;
    Cell(2).Transparency = 0;
    EXPECT_EQ(Render()[0], kRed);
    Cell(0).Cel = 2;
    EXPECT_EQ(Render(), Pixels(4, Rgba(1, 2, 3, 0)));
}

TEST_F(Compositor, SmoothsWhatTheModeAsksFor)
{
    score.Header.CameraHeight = 2;
    // The border between red and blue jumps from column 3 to column 1 between the two rows, which
    // gives smoothing a step to work on.
    Show(0, 4, {kRed, kRed, kRed, kBlue, kRed, kBlue, kBlue, kBlue});
    const Pixels hard = Render();
    const auto isSmoothed = [&](Smoothing mode) {
        score.Composite.SmoothingMode = mode;
        return Render() != hard;
    };
    EXPECT_TRUE(isSmoothed(Smoothing::All));
    EXPECT_FALSE(isSmoothed(Smoothing::LayerSettings));
    score.Layers[0].IsSmoothed = true;
    EXPECT_TRUE(isSmoothed(Smoothing::LayerSettings));
    // The layer's own flag is still set here, so this also shows that Auto does not follow it; the
    // camera's flag is what turns Auto on. Off then wins over both flags.
    EXPECT_FALSE(isSmoothed(Smoothing::Auto));
    score.Camera.SmoothsWholeFrame = true;
    EXPECT_TRUE(isSmoothed(Smoothing::Auto));
    EXPECT_FALSE(isSmoothed(Smoothing::Off));
    EXPECT_EQ(feedback.BarCaption, "Smoothing...");
    EXPECT_EQ(feedback.OpenBars, 0);
}

TEST_F(Compositor, AnyNumberOfThreadsGivesTheSameBytes)
{
    MakeBusyScene();
    for (const RenderQuality quality :
         {RenderQuality::Lowest, RenderQuality::Low, RenderQuality::Mid}) {
        score.Composite.Resolution = score.Composite.StageResolution = quality;
        // Both thread counts are set together, since the frame and the two stage pictures are
        // compared as one set.
        const auto renderAll = [&](int threads) {
            score.Composite.ScoreThreads = score.Composite.StageThreads = threads;
            return std::vector{Render(1), RenderStage({104, 72, {35, 21}, 1}, 1),
                               RenderStage({104, 72, {35, 21}, 4}, 1)};
        };
        const auto alone = renderAll(1);
        EXPECT_EQ(renderAll(2), alone);
        EXPECT_EQ(renderAll(4), alone);
    }
}

TEST_F(Compositor, AtTheLowestResolutionEachValueFillsTwoRowsWhereverATileBegins)
{
    // Tall enough for each cell of the frame to be composed in bands of rows; the cells begin on
    // even rows.
    MakeBusyScene();
    score.Header.CameraHeight = 680;
    score.Composite.Resolution = RenderQuality::Lowest;
    for (const int threads : {1, 4}) {
        score.Composite.ScoreThreads = threads;
        const Pixels frame = Render(1);
        // The size must be right before the rows are cut out, as subspan does not check its range.
        ASSERT_EQ(frame.size(), 95U * 680);
        // Each pair starts on an even row, the last being 678 and 679. A tile that began on an odd
        // row would split a pair between two values.
        for (size_t y = 0; y < 680; y += 2) {
            const auto row = [&](size_t at) { return std::span(frame).subspan(at * 95, 95); };
            ASSERT_TRUE(std::ranges::equal(row(y), row(y + 1))) << "rows " << y << " and " << y + 1;
        }
    }
}

TEST_F(Compositor, ShowsEachFinishedTileFromTheCallingThread)
{
    // Copies each tile to its own place as it is reported. ShowImage does nothing, so Seen can
    // match the frame only if the tiles together bring every pixel, already finished.
    struct View : CompositeView {
        void ShowTile(MemHandle image, const MvRect& tile) override
        {
            EXPECT_EQ(std::this_thread::get_id(), Caller);
            mvImageCopyEx(Seen.Get(), tile.Left, tile.Top, image, tile.Left, tile.Top,
                          tile.Right - tile.Left, tile.Bottom - tile.Top, nullptr);
        }
        void ShowImage(MemHandle) override {}
        void Invalidate() override { ++Invalidations; }
        MvWindow GetHandle() override { return nullptr; }

        // Taken where the view is built, which is the thread that later calls Render.
        std::thread::id Caller = std::this_thread::get_id();
        // The size must follow the camera size that MakeBusyScene sets.
        OwnedHandle Seen{mvImageCreate(95, 63, 32, nullptr)};
        int Invalidations = 0;
    } view;
    MakeBusyScene();
    score.Composite.ScoreThreads = 4;
    const Pixels frame = Render(1, &view);
    EXPECT_EQ(PixelsOf(view.Seen.Get()), frame);
    EXPECT_EQ(view.Invalidations, 1);
}

// The helper threads are held by the frame, so a window painted between its tiles takes threads
// of its own, and neither picture changes.
TEST_F(Compositor, AWindowPaintedDuringAFrameComposesTheSameBytes)
{
    struct View : CompositeView {
        // Composes the stage from inside the frame's own callback, so the two renderings overlap.
        void ShowTile(MemHandle, const MvRect&) override { Painted.push_back(Paint()); }
        void ShowImage(MemHandle) override {}
        void Invalidate() override {}
        MvWindow GetHandle() override { return nullptr; }

        std::function<Pixels()> Paint;
        std::vector<Pixels> Painted;
    } view;
    MakeBusyScene();
    score.Composite.ScoreThreads = score.Composite.StageThreads = 4;
    const StageView stage = {104, 72, {35, 21}, 1};
    // Both references are made before Paint is set and without the view, so nothing else is
    // composed meanwhile.
    const Pixels stageAlone = RenderStage(stage, 1);
    const Pixels frameAlone = Render(1);
    view.Paint = [&] { return RenderStage(stage, 1); };
    EXPECT_EQ(Render(1, &view), frameAlone);
    // Without this check the loop below would pass even if no tile had ever been shown.
    ASSERT_FALSE(view.Painted.empty());
    for (const Pixels& painted : view.Painted)
        ASSERT_EQ(painted, stageAlone);
}

TEST_F(Compositor, ACancelledFrameHoldsOnlyWhatItComposedAndTheBackground)
{
    struct View : CompositeView {
        void ShowTile(MemHandle, const MvRect&) override {}
        void ShowImage(MemHandle) override {}
        void Invalidate() override {}
        MvWindow GetHandle() override { return nullptr; }
    } view;
    MakeBusyScene();
    score.Header.CameraWidth = 180;
    score.Composite.BackColor = kGreen;
    for (const RenderQuality quality : {RenderQuality::Lowest, RenderQuality::Low}) {
        score.Composite.Resolution = quality;
        const Pixels whole = Render(1);
        // Blue is neither the background nor the reference picture, so a pixel that the cancelled
        // frame never touched is normally caught.
        const OwnedHandle image = MakeImage(180, Pixels(180 * 63, kBlue));
        // Set after the reference is rendered, and set again for each quality.
        feedback.AbortsAfter = 0;
        EXPECT_FALSE(cmCompositeFrame(score, 1, score.Composite, {image.Get(), &view}, err));
        const Pixels got = PixelsOf(image.Get());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(got[i] == whole[i] || got[i] == kGreen) << "pixel " << i;
    }
}

TEST_F(Compositor, TheStageShowsTheSheetWithNoCameraAndNoNesting)
{
    Show(0, 1, {kGreen});
    Nest("inner.tsf");
    Show(1, 4, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue});
    score.Layers[1].Blend = BlendMode::Multiply;
    Cell(1).PositionY = 2;
    // The expected picture shows no trace of this scale, nor of the green pixel in the nested
    // sheet.
    Tap(0).ScaleX = 10;
    Pixels expected(4 * 4, kWhite);
    // At reduction 2 the 4 x 2 picture shrinks to one red and one blue pixel, and its Y of 2 to
    // one row. Multiplying the back colour (128, 64, 32) by pure red leaves (128, 0, 0), and by
    // pure blue (0, 0, 32).
    expected[2 * 4 + 1] = Rgba(128, 0, 0);
    expected[2 * 4 + 2] = Rgba(0, 0, 32);
    expected[2 * 4 + 3] = expected[3 * 4 + 1] = expected[3 * 4 + 2] = expected[3 * 4 + 3] =
        Rgba(128, 64, 32);
    EXPECT_EQ(RenderStage({8, 8, {2, 2}, 2, Rgba(128, 64, 32, 0)}), expected);
}

TEST_F(Compositor, ANestedSheetRunsAlongAndHoldsItsLastFrame)
{
    score = NewSheet(2, 1);
    score.Header.CameraWidth = 3;
    score.Header.CameraHeight = 1;
    score.Composite.BackColor = kBlue;
    Show(0, 1, {kRed});
    Cell(0, 1).PositionX = 1.5;
    Nest("inner.tsf");
    // Set on the outer sheet, after Nest, and still it decides how the inner sheet is drawn. The
    // inner frame is 3 pixels wide and the outer 4, so the last pixel stays clear.
    score.Composite.Resolution = RenderQuality::Low;
    EXPECT_THAT(Render(0), ElementsAre(kRed, kBlue, kBlue, kClear));
    EXPECT_THAT(Render(1), ElementsAre(kBlue, kRed, kRed, kClear));
    // The inner sheet has two frames, so frame 25 lies far past its end and repeats frame 1.
    EXPECT_EQ(Render(25), Render(1));
    score.Composite.Resolution = RenderQuality::Mid;
    // Red at X 1.5 covers half of pixel 2. Low fills the whole pixel with red, while Mid mixes it
    // evenly with the blue behind.
    EXPECT_EQ(Render(1)[2], Rgba(127, 0, 127));
}

TEST_F(Compositor, AFailureIsNeverSilent)
{
    constexpr const char* kNotFound =
        "Unable to find the plug-in or image files required for rendering!";
    WriteText(folder / "text.drs", "DRIM and then nothing of use");
    WriteText(folder / "text.xyz", "");
    // Two bytes are too few for a sheet and give the general message. The file of 100 bytes
    // further down gets as far as the version check.
    WriteText(folder / "short.tsf", "\x13\xEC");
    for (const char* name : {"gone.drs", "text.drs", "text.xyz", "gone.tsf", "short.tsf"}) {
        ShowFile(0, name);
        EXPECT_EQ(FailureOf(), kNotFound) << name;
    }
    WriteText(folder / "future.tsf", std::string(100, '\x7F'));
    ShowFile(0, "future.tsf");
    EXPECT_EQ(FailureOf(), "Wrong x-sheet version!");

    // The sheet has to name loop.tsf before Nest saves it under that name, so that the file shows
    // itself.
    ShowFile(0, "loop.tsf");
    Nest("loop.tsf");
    EXPECT_THAT(FailureOf(), HasSubstr("loop.tsf may cause infinite loop"));
}

TEST_F(Compositor, ACancelIsQuietExceptInAnExport)
{
    Show(0, 4, Pixels(4, kRed));
    const OwnedHandle image = MakeImage(4, Pixels(4, kBlue));
    feedback.AbortsAfter = 0;
    // A cancel counts as success here and leaves no error; the variant for exports below answers
    // false and leaves a text.
    EXPECT_TRUE(cmCompositeFrameAndSetErrorID(score, 0, score.Composite, {image.Get()}));
    EXPECT_EQ(cmGetErrorID(), Message::None);

    feedback.AbortsAfter = 0;
    EXPECT_FALSE(cmCompositeFrameAndSetErrorID2(score, 0, score.Composite, {image.Get()}, err));
    EXPECT_EQ(TakePendingText(), "User Abort!");

    ShowFile(0, "gone.drs");
    // An error left from before must give way to the one that the rendering itself finds.
    cmSetErrorID(Message::CannotSaveImage);
    EXPECT_FALSE(cmCompositeFrameAndSetErrorID2(score, 0, score.Composite, {image.Get()}, err));
    EXPECT_EQ(cmGetErrorID(), Message::RenderingFilesNotFound);
}

} // namespace
} // namespace movra
