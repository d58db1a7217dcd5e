/*
 * Checks the matrices that place a layer, the test for a shift by whole pixels, and the choice of
 * frames that get motion blur. The first two need only a tap, a cell and a camera filled in by
 * hand; the last needs a sheet with exposed cells.
 */
#include "render/transform/placement.h"

#include "tests/render/fixture.h"

namespace movra {
namespace {

MATCHER_P2(IsNear, x, y, "")
{
    return std::abs(arg.X - x) < 0.01 && std::abs(arg.Y - y) < 0.01;
}

TEST(Placement, TurnsAndScalesAboutTheCentreAndThenMoves)
{
    TapFrame tap;
    tap.PositionX = 10;
    tap.PositionY = 20;
    tap.CenterX = tap.CenterY = 5;
    tap.RotationZ = 90;
    tap.ScaleX = 200;
    LayerCell cell;
    cell.PositionX = 1;
    const MatrixPair layer = cmMakeLayerMatrix(tap, cell);
    // The corner (5, 7) shows the order of steps: the cell moves it to (6, 7), from the centre
    // that is (1, 2), scaling X by 200 percent gives (2, 2), a quarter turn gives (-2, 2), and the
    // tap's position brings it to (8, 22).
    EXPECT_THAT(cmTransformRect({4, 5, 5, 7}, layer.Matrix),
                testing::ElementsAre(IsNear(10, 20), IsNear(10, 22), IsNear(8, 22), IsNear(8, 20)));
    EXPECT_THAT(cmTransformPoint({8, 22}, layer.Inverse), IsNear(5, 7));

    // What the Stage draws with the camera's matrix is what a frame shows.
    TapFrame cameraTap = tap;
    cameraTap.RotationZ = -20;
    CameraFrame camera;
    camera.RotationZ = 33;
    camera.ScaleY = 40;
    camera.CenterX = 7;
    const PointF inFrame =
        cmTransformPoint({5, 7}, cmMakeCameraLayerMatrix(tap, cell, cameraTap, camera).Matrix);
    EXPECT_THAT(cmTransformPoint(inFrame, cmMakeCameraMatrix(cameraTap, camera)), IsNear(8, 22));
}

TEST(Placement, KnowsAWholePixelShift)
{
    // A value may miss the neutral or whole one by a little: -2.0004 passes and 0.002 does not. A
    // full turn of 360 is not taken for no turn.
    const std::tuple<double LayerCell::*, double, bool> cases[] = {
        {&LayerCell::PositionX, -2.0004, true}, {&LayerCell::PositionY, 2.5, false},
        {&LayerCell::CenterX, 0.002, false},    {&LayerCell::CenterY, 1e300, true},
        {&LayerCell::ScaleY, 100.0001, false},  {&LayerCell::RotationZ, -0.009, true},
        {&LayerCell::RotationZ, 360, false},    {&LayerCell::MotionBlur, 0.09, true},
        {&LayerCell::MotionBlur, 0.1, false}};
    for (const auto& [field, value, isWhole] : cases) {
        LayerCell cell;
        cell.*field = value;
        EXPECT_EQ(cmIsLayerIntegerShift(cell, {}), isWhole) << value;
    }
}

using Motion = RenderTest;

TEST_F(Motion, BlursOnlyWhatWasSeenSomewhereElse)
{
    // Frame 1 follows a cel that stood 5 to the right, so its blur matrix takes (1, 1) to (6, 1).
    // Frame 0 has no frame before it, frame 2 shows nothing, and frame 3 follows that empty frame.
    Expose(LayerColumn(0, TrackKind::Upper), {1, 1, 0, 1});
    Cell(0, 0).PositionX = 5;
    Cell(0, 3).PositionX = 9;
    EXPECT_FALSE(cmMakeMotionBlurMatrix(score, 0, 0));
    EXPECT_THAT(cmTransformPoint({1, 1}, cmMakeMotionBlurMatrix(score, 0, 1)->BlurMatrix),
                IsNear(6, 1));
    EXPECT_FALSE(cmMakeMotionBlurMatrix(score, 0, 2));
    EXPECT_FALSE(cmMakeMotionBlurMatrix(score, 0, 3));
}

} // namespace
} // namespace movra
