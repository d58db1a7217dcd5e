/*
 * Checks the arithmetic behind dragging on the stage, without any window. The drag structs keep
 * state between calls: a step returns or writes whole units and leaves the remainder for the next
 * step, so tests feed one struct several steps or start a fresh one. The other tests cover zoom
 * steps, the mapping between stage and image points, and the sliders of the stage and the Z-view,
 * where rounding and the ends of each range matter.
 */
#include "core/score/defaults.h"
#include "stage/drag_math.h"

#include <gmock/gmock.h>

#include <climits>

namespace movra {
namespace {

using testing::ElementsAre;
using testing::Pair;

Placement Scaled(double x, double y, double rotation = 0)
{
    Placement parent;
    parent.ScaleX = x;
    parent.ScaleY = y;
    parent.RotationZ = rotation;
    return parent;
}

MoveDrag MakeDrag(int reduction, ParentTransform parent = {}, AxisLock lock = AxisLock::Off)
{
    MoveDrag drag;
    drag.Reduction = reduction;
    drag.Parent = parent;
    drag.Lock = lock;
    return drag;
}

// A pair lets the Pair matcher compare both coordinates at once.
std::pair<int, int> Xy(MvPoint point)
{
    return {point.X, point.Y};
}

// Moves a drag step by step and adds up what it gives.
std::pair<int, int> Drag(MoveDrag& drag, std::initializer_list<MvPoint> steps)
{
    MvPoint total = {0, 0};
    for (const MvPoint step : steps) {
        // The step is passed twice because here all of it comes from the mouse; the third argument
        // is the part that may decide a locked axis.
        const MvPoint d = StepMove(drag, step, step);
        total = {total.X + d.X, total.Y + d.Y};
    }
    return Xy(total);
}

TEST(MoveDrag, MovesByTheZoomAndTheParentsInverseScaleAndRotation)
{
    MoveDrag pegbar = MakeDrag(4);
    // 10 pixels at a reduction of 4 are 40 units.
    EXPECT_THAT(Drag(pegbar, {{10, 0}}), Pair(40, 0));

    MoveDrag layer = MakeDrag(4, ParentTransform(Scaled(200, 100)));
    // The parent doubles x, so 10 * 4 / 2 = 20 units are enough to follow the pointer.
    EXPECT_THAT(Drag(layer, {{10, 0}}), Pair(20, 0));

    // A pegbar turned a quarter to the right turns a move to the right into one upwards.
    MoveDrag turned = MakeDrag(1, ParentTransform(Scaled(100, 100, 90)));
    EXPECT_THAT(Drag(turned, {{10, 0}}), Pair(0, -10));
}

TEST(MoveDrag, CarriesWhatEachStepLosesToTheNext)
{
    // One step gives the truncated value, and small ones add up to the same.
    MoveDrag once = MakeDrag(1, ParentTransform(Scaled(300, 300)));
    // 10 / 3 and 7 / 3 lose their fractions and give 3 and 2.
    EXPECT_THAT(Drag(once, {{10, 7}}), Pair(3, 2));
    MoveDrag slowly = MakeDrag(1, ParentTransform(Scaled(300, 300)));
    // Each step is worth a third of a unit and would truncate to 0 alone; the six together make 2.
    EXPECT_THAT(Drag(slowly, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}), Pair(2, 2));
}

TEST(MoveDrag, UnderAPegbarOfScaleZeroDoesNothing)
{
    MoveDrag drag = MakeDrag(1, ParentTransform(Scaled(0, 100)));
    // A scale of zero has no inverse, so the drag must give no movement at all instead of dividing
    // by it.
    EXPECT_THAT(Drag(drag, {{10, 10}}), Pair(0, 0));
}

TEST(MoveDrag, ShiftLocksTheFirstAxisThatLeads)
{
    MoveDrag drag = MakeDrag(1, {}, AxisLock::Undecided);
    // Both steps are ties in size, 2 to 2 and 1 to 1, so the axis stays open and nothing moves.
    EXPECT_THAT(Drag(drag, {{2, 2}, {-1, 1}}), Pair(0, 0));
    EXPECT_EQ(drag.Lock, AxisLock::Undecided);
    // Here y leads 3 to 1. The total is only this step's 3, so what was held back while undecided
    // is not made up later.
    EXPECT_THAT(Drag(drag, {{1, 3}}), Pair(0, 3));
    // Once locked, the axis stays: the 9 along x is dropped although it leads, and only the 4
    // along y counts.
    EXPECT_THAT(Drag(drag, {{9, 0}, {4, 4}}), Pair(0, 4));
    EXPECT_EQ(drag.Lock, AxisLock::Y);

    // The auto-scroll's part of a step moves the object, but does not decide the axis.
    MoveDrag scrolled = MakeDrag(2, {}, AxisLock::Undecided);
    // The mouse's own part leads along x by 2 to 1, and then the whole 12 moves: 12 * 2 = 24, with
    // y dropped.
    EXPECT_THAT(Xy(StepMove(scrolled, {12, 1}, {2, 1})), Pair(24, 0));
}

TEST(ScaleDrag, TakesAPercentForEveryThreeAndAFifthPixels)
{
    Placement row = Scaled(100, 50);
    ScaleDrag drag;
    // 3 pixels are less than 3.2, so nothing is written yet; the next pixel makes 4 and gives one
    // percent.
    EXPECT_FALSE(StepScale(drag, {3, 0}, false, row));
    EXPECT_TRUE(StepScale(drag, {1, 0}, false, row));
    // Without Shift, ScaleY takes the value of ScaleX, so the 50 becomes 101 and not 51.
    EXPECT_THAT(std::pair(row.ScaleX, row.ScaleY), Pair(101, 101));

    ScaleDrag fresh;
    Placement once = Scaled(100, 100);
    EXPECT_TRUE(StepScale(fresh, {4, 0}, false, once));
    EXPECT_EQ(once.ScaleX, 101);
    // The first step used 3.2 of its 4 pixels. The 0.8 left and these 2 make 2.8, still short of a
    // percent.
    EXPECT_FALSE(StepScale(fresh, {2, 0}, false, once));
}

TEST(ScaleDrag, WithShiftScalesEachAxisAndWritesWhenShiftChanges)
{
    Placement row = Scaled(100, 100);
    ScaleDrag drag;
    // No movement, but Shift differs from the drag's initial state, and that change alone counts
    // as a write.
    EXPECT_TRUE(StepScale(drag, {0, 0}, true, row));
    EXPECT_TRUE(StepScale(drag, {-32, 16}, true, row));
    // -32 / 3.2 = -10 for x and 16 / 3.2 = 5 for y, each on its own axis.
    EXPECT_THAT(std::pair(row.ScaleX, row.ScaleY), Pair(90, 105));
    EXPECT_FALSE(StepScale(drag, {0, 0}, true, row));
    EXPECT_TRUE(StepScale(drag, {0, 0}, false, row));
    // Letting go of Shift makes ScaleY follow ScaleX again, so 105 falls to 90.
    EXPECT_EQ(row.ScaleY, 90);
}

TEST(ScaleDrag, StaysBetweenOneAndTenThousandPercent)
{
    Placement row = Scaled(2, 2);
    ScaleDrag drag;
    StepScale(drag, {-100, 0}, false, row);
    // 100 pixels are about 31 percent, which would take 2 well below zero.
    EXPECT_THAT(std::pair(row.ScaleX, row.ScaleY), Pair(1, 1));
    row = Scaled(9990, 9990);
    StepScale(drag, {100, 0}, false, row);
    // 9990 and 31 would pass the limit, so the value stops on it.
    EXPECT_EQ(row.ScaleX, kScaleLimit);
}

TEST(RotationDrag, TurnsADegreeAPixelOrOneForFiveWithShift)
{
    Placement row;
    RotationDrag drag;
    // Only the horizontal part turns the object; 30 pixels down do nothing.
    EXPECT_FALSE(StepRotation(drag, {0, 30}, false, row));
    EXPECT_TRUE(StepRotation(drag, {-7, 0}, false, row));
    EXPECT_EQ(row.RotationZ, -7);
    EXPECT_FALSE(StepRotation(drag, {2, 0}, true, row));
    EXPECT_FALSE(StepRotation(drag, {2, 0}, true, row));
    // With Shift the pixels add up over the steps, 2 + 2 + 1 = 5, which is one degree.
    EXPECT_TRUE(StepRotation(drag, {1, 0}, true, row));
    EXPECT_EQ(row.RotationZ, -6);
    EXPECT_TRUE(StepRotation(drag, {11, 0}, true, row));
    // 11 pixels give two degrees and leave one pixel over.
    EXPECT_EQ(row.RotationZ, -4);

    row.RotationZ = 9995;
    StepRotation(drag, {10, 0}, false, row);
    EXPECT_EQ(row.RotationZ, kRotationLimit);
}

TEST(StageZoom, StepsAlongFourZoomsAndKeepsThePointInTheMiddle)
{
    // Zooms run -8, -4, -2, 1, where -8 stands for 1:8. The flag asks for the next smaller
    // picture, and nullopt means there is no further step.
    EXPECT_EQ(NextStageZoom(-8, false), -4);
    EXPECT_EQ(NextStageZoom(-2, false), 1);
    EXPECT_EQ(NextStageZoom(1, false), std::nullopt);
    EXPECT_EQ(NextStageZoom(1, true), -2);
    EXPECT_EQ(NextStageZoom(-8, true), std::nullopt);

    // 400 x 300 at 1:8 to 800 x 600 at 1:4, in a view of 400 x 300.
    EXPECT_THAT(Xy(ZoomedScroll({0, 0}, {300, 100}, false, {400, 300}, {800, 600})), Pair(400, 50));
    // The point doubles to (780, 580); less half the view that is (580, 430), held to the largest
    // scroll, 800 - 400 and 600 - 300.
    EXPECT_THAT(Xy(ZoomedScroll({0, 0}, {390, 290}, false, {400, 300}, {800, 600})),
                Pair(400, 300));
    // After zooming out the picture is no larger than the view, so there is nothing to scroll.
    EXPECT_THAT(Xy(ZoomedScroll({400, 300}, {10, 10}, true, {400, 300}, {400, 300})), Pair(0, 0));
}

TEST(StageMapping, TruncatesTowardZero)
{
    const StageMapping mapping;
    EXPECT_THAT(Xy(cmStageToImagePoint({0, 0}, mapping)), Pair(155, 117));
    // The numbers fit a reduction of 8 and an origin at (1240, 936): (-1247 + 1240) / 8 is -0.875,
    // which gives 0 where rounding down would give -1.
    EXPECT_THAT(Xy(cmStageToImagePoint({-1247, 15.9F}, mapping)), Pair(0, 118));
    EXPECT_THAT(Xy(cmStageToImagePoint({-1249, 0}, mapping)), Pair(-1, 117));
    EXPECT_THAT(Xy(ImageToStagePoint({155, 117}, mapping)), Pair(0, 0));
}

// The value that a slider's knob takes at a place.
int ValueAt(SliderDragInfo slider, int x)
{
    // INT_MIN stays if the slider does not call back, and it matches no expected value.
    int value = INT_MIN;
    slider.OnValue = [&](int /*x*/, int at) { value = at; };
    cmMoveSlider(slider, x);
    return value;
}

TEST(FrameSlider, MapsFramesAndPlaces)
{
    std::vector<int> places;
    for (int frame = 0; frame < 4; ++frame)
        places.push_back(cmStageSliderPos(frame, 4));
    // The track runs from 44 to 361, so frames lie 317 / 3 pixels apart, truncated.
    EXPECT_THAT(places, ElementsAre(44, 149, 255, 361));
    EXPECT_EQ(ValueAt(StageFrameSlider(4), 100), 0);
    // One pixel before the end still gives frame 2, since (360 - 44) * 3 / 317 is just under 3;
    // places beyond the track take its end frames.
    EXPECT_EQ(ValueAt(StageFrameSlider(4), 360), 2);
    EXPECT_EQ(ValueAt(StageFrameSlider(4), 0), 0);
    EXPECT_EQ(ValueAt(StageFrameSlider(4), 999), 3);
    // With one frame there is no distance to divide by, and the answer is frame 0 at the left end.
    EXPECT_EQ(ValueAt(StageFrameSlider(1), 999), 0);
    EXPECT_EQ(cmStageSliderPos(0, 1), 44);
}

TEST(ZViewRange, IsSymmetricAndAtLeastFiveHundred)
{
    ScoreSettings settings;
    settings.TapCount = 3;
    ScoreData score = cmNewScoreData(settings);
    // Writes one depth to each of the three pegbars at frame 0, then measures the range at that
    // frame.
    const auto set = [&](std::array<double, 3> depths) {
        for (int tap = 0; tap < 3; ++tap)
            score.Taps[tap].Frames.Edit()[0].PositionZ = depths[tap];
        const ZViewRange range = cmCalcZViewRange(score, 0);
        return std::pair(range.Minimum, range.Maximum);
    };
    EXPECT_THAT(set({-499, 499, 0}), Pair(-500, 500));
    EXPECT_THAT(set({0, 1200, -300}), Pair(-1200, 1200));
    EXPECT_THAT(set({-800, 0, 0}), Pair(-800, 800));
    EXPECT_THAT(set({100, -900, 300}), Pair(-900, 900));

    const ZViewRange range;
    EXPECT_EQ(ValueAt(ZViewDepthSlider(range), 248), 0);
    EXPECT_EQ(ValueAt(ZViewDepthSlider(range), 376), 500);
    // Counted from the left end at 120: one pixel is 1000 / 256 = 3.9, truncated to 3, so -500 +
    // 3.
    EXPECT_EQ(ValueAt(ZViewDepthSlider(range), 121), -497);
    EXPECT_EQ(ZViewKnobX(0, range), 248);
    EXPECT_EQ(ZViewKnobX(-500, range), 120);
}

} // namespace
} // namespace movra
