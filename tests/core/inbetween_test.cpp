/*
 * Checks how frames between keys are filled: a test writes keys into the sheet, runs an
 * inbetweening call with the fixture's settings and compares the numbers read back. The edit test
 * uses the selection call, which sets the key itself and refills the frames around it. Calls
 * within a test build on earlier results, so their order matters.
 */
#include "core/inbetween/engine.h"

#include "core/values/row_values.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

using enum ParameterID;
using Numbers = std::vector<double>;

constexpr KeyFlag kBreak = KeyFlag::Noncontinuous;
constexpr FrameRange kAll = {0, 25};

auto AreNear(const Numbers& expected, double tolerance = 1e-9)
{
    // Pointwise compares the lengths as well, so the count given to Values must equal the number
    // of expected values.
    return testing::Pointwise(testing::DoubleNear(tolerance), expected);
}

// Everything happens to object 1: the second layer, or the first layer's pegbar.
struct Inbetween : CoreTest {
    Inbetween() { info.Mode = InbetweenMode::Uniform; }

    void Key(ParameterID id, int frame, double value, KeyFlag key = KeyFlag::Continuous)
    {
        SetParameter(score, 1, frame, id, value);
        SetParameter(score, 1, frame, id, key);
    }

    Numbers Values(ParameterID id, int count) const
    {
        Numbers values;
        for (int frame = 0; frame < count; ++frame)
            values.push_back(GetParameter(score, 1, frame, id).Value);
        return values;
    }

    InbetweenInfo info;
};

TEST_F(Inbetween, FillsBetweenTheKeysOfTheRangeOnly)
{
    for (const auto& [frame, value] : {std::pair(1, 10), {3, 20}, {5, 40}, {8, 70}})
        Key(TapRotation, frame, value);
    // Frame 8 is outside the range, so its key is not used and frames 6 and 7 stay 0. Frame 0,
    // before the first key, stays as well. Frame 2 gets (10 + 20) / 2 = 15.
    ASSERT_TRUE(cmInbetweenLayerParameter(score, info, 0, {0, 7}, TapRotation, {true, true}));
    EXPECT_THAT(Values(TapRotation, 10), AreNear({0, 10, 15, 20, 30, 40, 0, 0, 70, 0}));
    EXPECT_EQ(GetParameter(score, 1, 2, TapRotation).Key, KeyFlag::None);

    const ScoreData before = score;
    EXPECT_TRUE(cmInbetweenLayerParameter(score, info, 0, {6, 25}, TapRotation, {}));
    for (const ParameterID id : {Cel, None, LayerTapRotation})
        EXPECT_TRUE(cmInbetweenLayerParameter(score, info, 0, kAll, id, {}) &&
                    cmInbetweenSelection(score, info, 1, 0, id, kBreak));
    EXPECT_EQ(score, before);
}

TEST_F(Inbetween, ANoncontinuousKeyBreaksASplineAndValuesStayInRange)
{
    info.Mode = InbetweenMode::Spline;
    Key(CameraScaleX, 0, 0);
    Key(CameraScaleX, 2, 0);
    Key(CameraScaleX, 4, 160);
    cmInbetweenCameraParameter(score, info, kAll, CameraScaleX, {});
    // Frame 1 lies between two equal keys and has to stay 0, where an unrestrained curve would dip
    // below on its way to 160.
    EXPECT_THAT(Values(CameraScaleX, 5), AreNear({0, 0, 0, 69.7, 160}, 0.1));

    // Broken at frame 2, the curve has two keys on either side and turns straight, so frame 3 is
    // halfway to 160.
    Key(CameraScaleX, 2, 0, kBreak);
    cmInbetweenCameraParameter(score, info, kAll, CameraScaleX, {});
    EXPECT_THAT(Values(CameraScaleX, 5), AreNear({0, 0, 0, 80, 160}, 0.1));
}

TEST_F(Inbetween, PairsMoveTogetherWhenAsked)
{
    for (const ParameterID id : {LayerPositionX, LayerPositionY, LayerScaleX, LayerScaleY}) {
        Key(id, 0, 0);
        Key(id, 4, 10);
    }
    Key(LayerPositionX, 2, 99);
    // The keys at frame 2 now differ in kind. The position expected there is 5, not 99: the pair
    // runs from frame 0 straight to frame 4.
    Key(LayerPositionY, 2, 99, kBreak);

    cmInbetweenLayerParameter(score, info, 1, kAll, LayerScaleY, {});
    EXPECT_EQ(Values(LayerScaleX, 2)[1], 100);
    cmInbetweenLayerParameter(score, info, 1, kAll, LayerScaleY, {true, true});
    EXPECT_THAT(Values(LayerScaleX, 5), AreNear({0, 2.5, 5, 7.5, 10}));

    cmInbetweenLayerParameter(score, info, 1, kAll, LayerPositionY, {true, false});
    EXPECT_THAT(Values(LayerPositionX, 5), AreNear({0, 2.34375, 5, 7.65625, 10}));
    info.Mode = InbetweenMode::Accelerate;
    info.DoesInbetweenInteger = true;
    // The squares of 1/4, 1/2 and 3/4 give 0.625, 2.5 and 5.625. Rounded, the outer two are 1 and
    // 6; the tolerance accepts 2 or 3 for the middle one.
    cmInbetweenLayerParameter(score, info, 1, {0, 4}, LayerPositionY, {true, true});
    EXPECT_THAT(Values(LayerPositionY, 5), AreNear({0, 1, 2.5, 6, 10}, 0.5));
    EXPECT_EQ(Values(LayerPositionX, 5)[3], 6);
}

TEST_F(Inbetween, ALayerCanStandStillWhileItsCelIsRepeated)
{
    info.DoesInbetweenSameCelNumber = false;
    Expose(LayerColumn(1), {1, 1, 1, 2, 3});
    for (const ParameterID id : {LayerPositionX, LayerPositionY, LayerRotation, TapRotation}) {
        Key(id, 0, 0);
        Key(id, 4, 8);
        cmInbetweenParameter(score, info, 1, kAll, id, {true, false});
    }
    // Cel 1 is repeated at frames 1 and 2, which hold the value of frame 0. Position then divides
    // the way between the two frames with a new cel, 4 each, while rotation rejoins its even
    // course at 6. The pegbar ignores cels.
    EXPECT_THAT(Values(LayerPositionX, 5), AreNear({0, 0, 0, 4, 8}));
    EXPECT_THAT(Values(LayerRotation, 5), AreNear({0, 0, 0, 6, 8}));
    EXPECT_THAT(Values(TapRotation, 5), AreNear({0, 2, 4, 6, 8}));
}

TEST_F(Inbetween, APathThatCannotBeSpacedIsReportedAndChangesNothing)
{
    info.Mode = InbetweenMode::Spline;
    for (const ParameterID id : {TapPositionX, TapPositionY}) {
        Key(id, 0, 50);
        Key(id, 2, 0, kBreak);
        Key(id, 3, 0);
        Key(id, 4, 1);
        Key(id, 20, 1);
        Key(id, 25, 9000);
    }
    const ScoreData before = score;
    // Frame 1 belongs to a run of its own, ended by the break at frame 2, yet it must not be
    // filled either when the path fails.
    EXPECT_FALSE(cmInbetweenParameter(score, info, 1, kAll, TapPositionX, {true, true}));
    EXPECT_EQ(cmGetErrorID(), Message::CannotInbetweenPath);
    EXPECT_EQ(score, before);
}

TEST_F(Inbetween, AnEditIsHeldOutwardsAndJoinedToItsRun)
{
    const auto edit = [&](int frame, double value, KeyFlag key = KeyFlag::Continuous) {
        SetParameter(score, 1, frame, TapScaleX, value);
        EXPECT_TRUE(cmInbetweenSelection(score, info, 1, frame, TapScaleX, key));
        return Values(TapScaleX, 9);
    };
    EXPECT_THAT(edit(4, 40, kBreak), AreNear(Numbers(9, 40)));
    EXPECT_EQ(Values(TapScaleX, 26)[25], 40);
    EXPECT_EQ(GetParameter(score, 1, 4, TapScaleY).Key, kBreak);
    EXPECT_THAT(edit(2, 20), AreNear({20, 20, 20, 30, 40, 40, 40, 40, 40}));

    // The edit at frame 7 leaves this 0 alone, because the break at frame 4 ends its run. The edit
    // at frame 4 refills both sides, (20 + 10) / 2 = 15 here, and keeps the break although it asks
    // for a continuous key.
    SetParameter(score, 1, 3, TapScaleX, 0.0);
    EXPECT_THAT(edit(7, 70), AreNear({20, 20, 20, 0, 40, 50, 60, 70, 70}));
    EXPECT_THAT(edit(4, 10), AreNear({20, 20, 20, 15, 10, 30, 50, 70, 70}));
    EXPECT_EQ(GetParameter(score, 1, 4, TapScaleX).Key, kBreak);
}

TEST_F(Inbetween, AnEffectsVariableIsFilledByItself)
{
    const ScoreColumn glow = AddEffect(score, LayerColumn(2), kGlow);
    cmSetEffectFrameRow(score, glow, 0, {{0, kBreak}, {0, kBreak}});
    cmSetEffectFrameRow(score, glow, 2, {{50, kBreak}, {8, kBreak}});
    info.Mode = InbetweenMode::Decelerate;
    // The effect's two variables are numbered 2 and 3 here, but 0 and 1 in a row. Decelerating
    // covers 3/4 of the way by the middle frame, so 8 gives 6.
    EXPECT_TRUE(cmInbetweenEffect(score, info, glow, 2, kAll) &&
                cmInbetweenEffect(score, info, glow, 3, kAll));
    EXPECT_EQ(cmGetEffectFrameRow(score, glow, 1), (EffectFrameRow{{5}, {6}}));
}

} // namespace
} // namespace movra
