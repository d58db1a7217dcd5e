/*
 * Draws the stage into an image in memory and judges it by its pixels. The fixture sets up a small
 * score, and Draw fills in the look and draws at the size that suits the mapping; tests change the
 * score or the look between drawings and compare counts of one colour. Those counts work because
 * the pegbars' colours are set to values that can be told apart from the white background. The
 * last tests fill the background alone, with several threads and with memory too short to start
 * one.
 */
#include "core/file/paths.h"
#include "stage/stage_image.h"
#include "tests/render/fixture.h"
#include "tests/support/little_memory.h"
#include "utility/file/tags.h"

namespace movra {
namespace {

constexpr ColorRef kFrameColor = 0x00FF00;
constexpr PixelValue kOpaque = MV_PIXEL_ALPHA;

// A camera of 40 x 30 whose pegbar has the frame colour. Draw sets the mapping, tab, show mode and
// background on each call, but leaves the other fields of look as a test set them.
struct StageImage : RenderTest {
    StageImage()
    {
        score.Header.CameraWidth = 40;
        score.Header.CameraHeight = 30;
        score.Taps[0].Color = kFrameColor;
    }

    // A stage of 240 x 200 at 1:1, whose origin lies at (120, 100).
    OwnedHandle Draw(int showMode, StageTab tab = StageTab::Pegbar, int reduction = 1)
    {
        // The caller owns the image. A temporary from Draw lives to the end of the full
        // expression, so its handle can be passed straight to CountColor.
        OwnedHandle image(mvImageCreate(240 / reduction, 200 / reduction, 24, nullptr));
        look.Mapping = {reduction, {120, 100}};
        look.Tab = tab;
        look.ShowMode = showMode;
        look.BackColor = 0xFFFFFF;
        EXPECT_EQ(cmDrawStageImage(score, look, image.Get(), {0, 0, 240, 200}), StageDrawn::Whole);
        return image;
    }

    int CountColor(MemHandle image, ColorRef color) const
    {
        // The low three bytes of a pixel compare directly with a ColorRef once full alpha is
        // added. Only exact matches count, so a smoothed or dimmed pixel is not included.
        return int(std::ranges::count(PixelsOf(image), color | kOpaque));
    }

    StageLook look;
};

// Squares of 20 pixels, red and blue by turns.
Pixels Checker(int width, int height)
{
    Pixels pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back((x / 20 + y / 20) % 2 != 0 ? kRed : kBlue);
    }
    return pixels;
}

// Red or blue, where a pixel is clearly one of them; smoothing mixes them at the edges.
std::optional<bool> IsRed(PixelValue pixel)
{
    const Argb colour = Argb::Of(pixel);
    // A difference below 160 counts as a mixture, so small differences in smoothing between two
    // drawings do not decide a comparison.
    if (std::abs(colour.R - colour.B) < 160)
        return std::nullopt;
    return colour.R > colour.B;
}

// Renders the camera's frame, draws the stage, and checks that a pixel of the frame shows the same
// colour as the stage at the place the camera matrix gives for it.
TEST_F(StageImage, CameraFrameLiesWhereTheRenderedFrameComesFrom)
{
    Show(0, 240, Checker(240, 200));
    // The layer goes on another pegbar than the camera's, which is pegbar 0.
    score.Layers[0].Tap = 1;
    // The stage's origin is at (120, 100), so this offset puts the picture's corner in the corner
    // of the stage and fills all of it.
    Cell(0).PositionX = -120;
    Cell(0).PositionY = -100;

    for (const auto& [rotation, scaleX, scaleY] : std::vector<std::tuple<double, double, double>>{
             {0, 100, 100}, {30, 150, 60}, {-75, 80, 130}}) {
        SCOPED_TRACE(rotation);
        CameraFrame& camera = score.Camera.Frames.Edit()[0];
        camera.RotationZ = rotation;
        camera.ScaleX = scaleX;
        camera.ScaleY = scaleY;
        camera.PositionX = -25;
        camera.PositionY = 10;
        const Pixels frame = Render();
        ASSERT_FALSE(frame.empty());
        const OwnedHandle stage = Draw(kShowImage);

        // Takes points of the camera's frame to the stage; the mapping then takes them to pixels
        // of the image.
        const AffineMatrix matrix = cmMakeCameraMatrix(cmGetTapFrame(score, 0, 0), camera);
        int compared = 0;
        for (int y = 1; y < 30; y += 2) {
            for (int x = 1; x < 40; x += 2) {
                // The half pixel aims at the centre of the frame's pixel instead of its corner.
                const MvPoint at = cmStageToImagePoint(
                    cmTransformPoint({x + 0.5F, y + 0.5F}, matrix), look.Mapping);
                if (at.X == 120 || at.Y == 100)
                    continue; // The axes lie over everything.
                const auto onStage = IsRed(mvImageGetPixelDirect(stage.Get(), at.X, at.Y));
                const auto inFrame = IsRed(frame[size_t(y * 40 + x)]);
                if (onStage && inFrame) {
                    EXPECT_EQ(*onStage, *inFrame) << x << ", " << y;
                    ++compared;
                }
            }
        }
        // Of 20 * 15 = 300 sampled points, those near edges or on the axes are left out. Without
        // this bound the test could pass having compared almost nothing.
        EXPECT_GT(compared, 200);
        // Each corner of the frame has the line beside it, inside the rectangle.
        for (const PointF corner : cmTransformRect({0, 0, 40, 30}, matrix)) {
            const MvPoint at = cmStageToImagePoint(corner, look.Mapping);
            // Smoothing and rounding may shift the line by a pixel or two, so any hit in the 5 x 5
            // pixels around the corner is enough.
            int near = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx)
                    near += mvImageGetPixelDirect(stage.Get(), at.X + dx, at.Y + dy) ==
                            (kFrameColor | kOpaque);
            }
            EXPECT_GT(near, 0) << corner.X << ", " << corner.Y;
        }
    }
}

// Dimming halves each channel: 0xFF and 0xFE both become 0x7F. The two pegbars differ in channel,
// so the full and dimmed colours of each can be counted separately.
TEST_F(StageImage, DrawsTheCurrentObjectInFullAndTheRestDimmed)
{
    Show(0, 20, Pixels(20 * 10, kRed));
    score.Taps[1].Color = 0x0000FE;
    score.Layers[0].Tap = 1;

    // The camera's pegbar is current, so the layer is dimmed; then the reverse.
    OwnedHandle image = Draw(0);
    EXPECT_GT(CountColor(image.Get(), kFrameColor), 0);
    EXPECT_GT(CountColor(image.Get(), 0x00007F), 0);
    EXPECT_EQ(CountColor(image.Get(), 0x0000FE), 0);

    // Making the layer's pegbar current swaps the roles, and the camera's rectangle is now the
    // dimmed one.
    score.Header.CurrentTap = 1;
    image = Draw(0);
    EXPECT_EQ(CountColor(image.Get(), kFrameColor), 0);
    EXPECT_GT(CountColor(image.Get(), 0x007F00), 0);
    EXPECT_GT(CountColor(image.Get(), 0x0000FE), 0);

    // A hidden layer has nothing to show.
    score.Layers[0].IsVisible = false;
    image = Draw(0);
    EXPECT_EQ(CountColor(image.Get(), 0x0000FE), 0);
}

// The camera moves three units a frame, so its rectangles do not lie on top of each other and more
// frames give more pixels of colour.
TEST_F(StageImage, AllFramesAndThePathShowEveryFrameOfTheCurrentObject)
{
    for (int frame = 0; frame < 26; ++frame) {
        score.Camera.Frames.Edit()[frame].PositionX = frame * 3;
        score.Camera.Frames.Edit()[frame].PositionY = 20;
    }
    // The layer tab is used because the positions written here belong to the camera and not to its
    // pegbar.
    const auto count = [&](int showMode, ColorRef color) {
        return CountColor(Draw(showMode, StageTab::Layer).Get(), color);
    };
    // With no show mode only the current frame is drawn, in full colour, so the half-strength
    // colour of the other frames is absent.
    EXPECT_EQ(count(0, 0x007F00), 0);
    const int allFrames = count(kShowAllFrames, 0x007F00);
    EXPECT_GT(allFrames, 0);

    // Only keyframes show, but every frame adds to the path.
    score.Camera.Frames.Edit()[20].PositionXKey = KeyFlag::Continuous;
    // One added key brings in one more rectangle than mode 0 draws, yet far fewer than all the
    // frames.
    const int keyframes = count(kShowKeyframes, 0x007F00);
    EXPECT_GT(keyframes, 0);
    EXPECT_LT(keyframes, allFrames);
    // The path is drawn in the full colour, so it shows as a larger count of that colour over the
    // same keyframes.
    EXPECT_GT(count(kShowKeyframes | kShowFramePath, kFrameColor),
              count(kShowKeyframes, kFrameColor));
}

// Follows one cel's outline through its stages: drawn without being stored, stored as a tag in the
// cel's file, drawn again with the tag present, and replaced when the tag is unusable.
TEST_F(StageImage, OutlinesAreTracedOnceAndKeptInTheCel)
{
    // A black square on white paper.
    Pixels pixels(30 * 30, kWhite);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x)
            pixels[size_t(y * 30 + x)] = Rgba(0, 0, 0);
    }
    Show(0, 30, pixels);
    // White counts as paper here, so the outline follows the black square and not the edge of the
    // cel.
    score.Layers[0].Transparency = TransparencyMode::WhiteTransparent;
    score.CelBanks[0].Cels.Edit()[0].Width = 30;
    score.CelBanks[0].Cels.Edit()[0].Height = 30;
    // Moves the camera's rectangle far outside the 240 pixel wide stage. It has the same colour as
    // the layer's outline and would otherwise add to the counts.
    score.Camera.Frames.Edit()[0].PositionX = 1000;
    score.Layers[0].Tap = 0;
    const std::string path = cmMakeCelPath(cmGetCelRecord(score, 0, 0), score.CelBanks[0]);

    EXPECT_GT(CountColor(Draw(0).Get(), kFrameColor), 0);
    look.DoesSaveOutline = false;
    // With saving off the outline still appears, but the cel's file must stay without the tag.
    EXPECT_GT(CountColor(Draw(kShowOutline).Get(), kFrameColor), 0);
    EXPECT_FALSE(mvCheckMovraTag(path.c_str(), MV_TAG_OUTLINE, nullptr));

    look.DoesSaveOutline = true;
    // This drawing writes the tag, and its count is the measure for the drawings that follow.
    const int traced = CountColor(Draw(kShowOutline).Get(), kFrameColor);
    ASSERT_TRUE(mvCheckMovraTag(path.c_str(), MV_TAG_OUTLINE, nullptr));
    EXPECT_EQ(CountColor(Draw(kShowOutline).Get(), kFrameColor), traced);

    // A tag too short for its counts is made again.
    const OwnedHandle bad = CopyToHandle(std::array<uint8_t, 34>{0, 0, 0, 0, 0, 9}, nullptr);
    // The tag is set between opening the file for adding and closing it again.
    ASSERT_TRUE(mvAddStartMovraFile(path.c_str(), nullptr));
    mvSetMovraTag(bad.Get(), MV_TAG_OUTLINE, nullptr);
    ASSERT_TRUE(mvCloseMovraTag(1, nullptr));
    EXPECT_EQ(CountColor(Draw(kShowOutline).Get(), kFrameColor), traced);
    EXPECT_TRUE(
        ParseCelOutline(OwnedHandle(mvGetMovraTag(path.c_str(), MV_TAG_OUTLINE, nullptr)).Get()));
    EXPECT_EQ(cmGetErrorID(), Message::None);

    // An opaque layer shows its cel's frame instead: the outline of the whole square.
    score.Layers[0].Transparency = TransparencyMode::Opaque;
    // The edge of the 30 pixel cel is about three times as long as that of the 10 pixel square,
    // hence the larger count.
    EXPECT_GT(CountColor(Draw(kShowOutline).Get(), kFrameColor), traced);
}

// Neither 401 columns nor 3 rows divide evenly by 2 or 4, so a strip that is cut short or left out
// lowers the count below 401 * 3.
TEST_F(StageImage, FillsTheBackgroundInStripsOnEachThread)
{
    for (const int threads : {1, 2, 4}) {
        const OwnedHandle image(mvImageCreate(401, 3, 24, nullptr));
        FillStageBackground(image.Get(), {0, 0, 401, 3}, 0x123456, threads);
        EXPECT_EQ(std::ranges::count(PixelsOf(image.Get()), 0x123456 | kOpaque), 401 * 3);
    }
}

// The address space ends a megabyte past where the process stands, which leaves no room for a
// thread's stack.
TEST_F(StageImage, FillsTheBackgroundWhenNoThreadCanStart)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "The thread sanitizer needs more memory of its own to start a thread.";
#endif
    // The image is made before memory is limited, so only the fill itself has to manage with
    // little.
    const OwnedHandle image(mvImageCreate(401, 3, 24, nullptr));
    EXPECT_EQ(RunInLittleMemory(
                  256,
                  [&] {
                      FillStageBackground(image.Get(), {0, 0, 401, 3}, 0x123456, 4);
                  },
                  [&] {
                      // True means that some pixel is missing. The expected result of 0 therefore
                      // says that the whole area was filled although four threads were asked for.
                      return std::ranges::count(PixelsOf(image.Get()), 0x123456 | kOpaque) !=
                             401 * 3;
                  }),
              0);
}

} // namespace
} // namespace movra
