/*
 * Renders small scores, one or a few layers of a few pixels in a row, and compares the pixels that
 * come out with values worked out by hand. Each test changes the fixture's score in place and
 * renders again, so settings carry over from one check to the next within a test. The tests go
 * from blend modes and masks to edges, tiles, motion streaks and placements that cannot be drawn.
 */
#include "tests/render/fixture.h"

namespace movra {
namespace {

using testing::ElementsAre;
using Blending = RenderTest;

TEST_F(Blending, EachModeFollowsItsEquation)
{
    constexpr PixelValue kUnder = Rgba(200, 100, 51);
    constexpr PixelValue kOver = Rgba(102, 204, 255);
    // The four columns are full cover, an upper alpha of 102, an upper pixel over nothing, and
    // nothing over the lower pixel.
    Show(0, 4, {kUnder, kUnder, kClear, kUnder});
    Show(1, 4, {kOver, Rgba(102, 204, 255, 102), kOver, kClear});
    // Halves the upper layer in every column. Normal red thus goes halfway from 200 to 102, which
    // is 151.
    Cell(1).Transparency = 50;

    // Under full coverage, and under two fifths of it.
    const std::tuple<BlendMode, PixelValue, PixelValue> cases[] = {
        {BlendMode::Normal, Rgba(151, 152, 153), Rgba(180, 120, 91)},
        {BlendMode::Add, Rgba(251, 202, 178), Rgba(220, 140, 102)},
        {BlendMode::Lighter, Rgba(200, 152, 153), Rgba(200, 120, 91)},
        {BlendMode::Darker, Rgba(151, 100, 51), Rgba(180, 100, 51)},
        {BlendMode::Subtract, Rgba(149, 0, 0), Rgba(179, 59, 30)},
        {BlendMode::Difference, Rgba(149, 102, 127), Rgba(179, 100, 81)},
        {BlendMode::Multiply, Rgba(140, 90, 51), Rgba(176, 96, 51)},
        {BlendMode::Screen, Rgba(211, 162, 153), Rgba(204, 124, 91)},
        {BlendMode::Backlight, Rgba(151, 152, 153), Rgba(211, 177, 153)}};
    const auto isNear = [](PixelValue value) {
        return testing::Truly([want = Argb::Of(value)](PixelValue pixel) {
            const Argb got = Argb::Of(pixel);
            // Partly covered pixels may be off by one in each colour because of rounding, but
            // their alpha must be exactly 255.
            return got.A == 255 && abs(got.R - want.R) <= 1 && abs(got.G - want.G) <= 1 &&
                   abs(got.B - want.B) <= 1;
        });
    };
    for (const auto& [mode, covered, partly] : cases) {
        score.Layers[1].Blend = mode;
        // Over nothing, only Normal leaves the upper colour, at half of 255. The other modes need
        // something beneath them and give a clear pixel.
        const PixelValue overNothing =
            mode == BlendMode::Normal ? Rgba(102, 204, 255, 127) : kClear;
        EXPECT_THAT(Render(), ElementsAre(covered, isNear(partly), overNothing, kUnder))
            << int(mode);
    }
}

TEST_F(Blending, AMaskChangesOnlyTheLayerInFront)
{
    Show(0, 4, Pixels(4, kBlue));
    Show(1, 4, {kWhite, Rgba(0, 0, 0), Rgba(0, 0, 0, 0), Rgba(51, 51, 51, 51)});
    Show(2, 4, Pixels(4, kRed));
    score.Layers[1].Blend = BlendMode::GrayMask;
    // White in the mask shows the red layer, black hides it, and a clear mask pixel lets it
    // through. The grey of 51 lets a fifth through.
    EXPECT_THAT(Render(), ElementsAre(kRed, kBlue, kRed, Rgba(51, 0, 203)));
    score.Layers[1].Blend = BlendMode::AlphaMask;
    // Here the mask's alpha hides: opaque pixels block the red layer, a clear one shows it, and an
    // alpha of 51 leaves four fifths of it.
    EXPECT_THAT(Render(), ElementsAre(kBlue, kBlue, kRed, Rgba(204, 0, 50)));
    // With the masked layer hidden, the mask itself must not be drawn, nor may it touch the blue
    // behind it.
    score.Layers[2].IsVisible = false;
    EXPECT_EQ(Render(), Pixels(4, kBlue));
}

TEST_F(Blending, SupersamplesAnEdgeAsFinelyAsTheResolutionSays)
{
    Show(0, 3, {kClear, kRed, kRed});
    // The red now spans 1.3 to 3.3, so it truly covers 0.7 of the second pixel and 0.3 of the
    // last. The finer settings come nearer to that: alpha 127 is a half, 153 three fifths and 159
    // five eighths.
    Cell(0).PositionX = 0.3;
    const std::pair<RenderQuality, Pixels> cases[] = {
        {RenderQuality::Lowest, {kClear, kClear, kClear, kRed}},
        {RenderQuality::Low, {kClear, kClear, kRed, kRed}},
        {RenderQuality::Mid, {kClear, Rgba(255, 0, 0, 127), kRed, Rgba(255, 0, 0, 127)}},
        {RenderQuality::Good, {kClear, Rgba(255, 0, 0, 153), kRed, Rgba(255, 0, 0, 102)}},
        {RenderQuality::High, {kClear, Rgba(255, 0, 0, 159), kRed, Rgba(255, 0, 0, 95)}}};
    for (const auto& [quality, expected] : cases) {
        score.Composite.Resolution = quality;
        EXPECT_EQ(Render(), expected) << int(quality);
    }
    score.Composite.Resolution = RenderQuality::Mid;
    score.Composite.IsDoubleEdgeSmoothing = true;
    // The alpha stays 127 as before, but green and blue rise from 0 to 127, so the colour of the
    // edge lies halfway to white.
    EXPECT_EQ(Render()[1], Rgba(255, 127, 127, 127));
}

TEST_F(Blending, TilesRepeatTheFullCelAndNotItsPaintedPart)
{
    Show(0, 3, {kClear, kRed, kGreen});
    score.Layers[0].TilesX = true;
    // 302 is 100 cels of 3 pixels and 2 more, so the first pixel shows the cel's second column.
    // The clear column comes back in every repeat.
    Cell(0).PositionX = 302;
    EXPECT_THAT(Render(), ElementsAre(kRed, kGreen, kClear, kRed));
    // The cel is one row high and repeats only sideways, so one step down takes it out of the
    // frame.
    Cell(0).PositionY = 1;
    EXPECT_EQ(Render(), Pixels(4, kClear));
}

TEST_F(Blending, AStreakTrailsBehindAMove)
{
    score.Composite.Resolution = RenderQuality::Low;
    Show(0, 2, {kClear, kRed});
    Cell(0, 1).PositionX = Cell(0, 2).PositionX = 2;
    Cell(0, 1).MotionBlur = Cell(0, 2).MotionBlur = 100;
    const auto red = [](int fifths) { return Rgba(255, 0, 0, 51 * fifths); };
    // Red moves from column 1 to column 3 during this frame and is spread over the way, its shares
    // of one, two and two fifths making up a whole.
    EXPECT_THAT(Render(1), ElementsAre(kClear, red(1), red(2), red(2)));
    // The position is the same as in frame 1, so there is no move and no streak, although the blur
    // is still 100.
    EXPECT_THAT(Render(2), ElementsAre(kClear, kClear, kClear, kRed));

    score.Camera.Frames.Edit()[1].MotionBlur = 25;
    EXPECT_THAT(Render(1), ElementsAre(kClear, kClear, kClear, kRed));
}

TEST_F(Blending, ImpossiblePlacementsDrawNothingAndEndSoon)
{
    Show(0, 4, Pixels(4, kBlue));
    Show(1, 4, Pixels(4, kRed));
    score.Layers[1].TilesX = score.Layers[1].TilesY = true;
    const std::pair<double LayerCell::*, double> cases[] = {{&LayerCell::ScaleX, 0},
                                                            {&LayerCell::ScaleY, 1e300},
                                                            {&LayerCell::PositionX, 1e30},
                                                            {&LayerCell::CenterY, -1e300}};
    for (const auto& [field, value] : cases) {
        // The old value is kept and put back at the end of the loop, so that each case breaks just
        // one field.
        const double before = std::exchange(Cell(1, 1).*field, value);
        Cell(1, 1).MotionBlur = Cell(1, 2).MotionBlur = 100;
        EXPECT_EQ(Render(1), Pixels(4, kBlue)) << value;
        // Frame 2 has an ordinary placement, but its streak starts from the impossible one in
        // frame 1. Only the size is checked, which shows that the render ended.
        EXPECT_EQ(Render(2).size(), 4U) << value;
        Cell(1, 1).*field = before;
    }
    Tap(0).ScaleX = 0;
    EXPECT_EQ(Render(), Pixels(4, kClear));
}

} // namespace
} // namespace movra
