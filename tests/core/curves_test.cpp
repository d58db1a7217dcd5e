/*
 * Checks the numbers behind inbetweening: easing, speed graphs, splines through keys, spacing
 * along a path, and the small file that stores a graph. Curve results are reduced to lists of
 * numbers and compared element by element within a tolerance, so a list of the wrong length fails
 * too.
 */
#include "core/inbetween/path.h"
#include "platform/error_code.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace movra {
namespace {

using testing::DoubleNear;
using testing::Pointwise;
using Numbers = std::vector<double>;
using Points = std::vector<CurvePoint>;

auto AreNear(const Numbers& expected, double tolerance = 1e-9)
{
    return Pointwise(DoubleNear(tolerance), expected);
}

Numbers Along(const Points& points, double CurvePoint::*axis)
{
    Numbers values;
    for (const CurvePoint& point : points)
        values.push_back(point.*axis);
    return values;
}

InbetweenInfo In(InbetweenMode mode, int strength = 50)
{
    InbetweenInfo info;
    info.Mode = mode;
    info.AccelerateParam = info.DecelerateParam = info.AToDParam = info.DToAParam = strength;
    return info;
}

TEST(Curves, Easing)
{
    using enum InbetweenMode;
    // At strength 50 Accelerate follows the square of time: step 1 of 4 gives 16 / 16 = 1.
    // Strength 25 lies half way to uniform, (4 + 1) / 2 = 2.5, and 80 counts as 50. The last case
    // has no steps and yields only the end value.
    const std::tuple<InbetweenMode, int, Numbers> cases[] = {
        {Accelerate, 50, {0, 1, 4, 9, 16}},
        {Accelerate, 80, {0, 1, 4, 9, 16}},
        {Accelerate, 25, {0, 2.5, 6, 10.5, 16}},
        {Decelerate, 50, {0, 7, 12, 15, 16}},
        {AToD, 50, {0, 2.5, 8, 13.5, 16}},
        {DToA, 50, {0, 5.5, 8, 10.5, 16}},
        {DToA, 0, {0, 4, 8, 12, 16}},
        {Uniform, 50, {0, 4, 8, 12, 16}},
        {Accelerate, 50, {16}}};
    for (const auto& [mode, strength, values] : cases)
        EXPECT_THAT(cmEaseInbetween(In(mode, strength), 0, 16, int(values.size()) - 1),
                    AreNear(values));
}

TEST(Curves, TheGraphIsSampledTenTimesAStep)
{
    EXPECT_THAT(cmGraphInbetween({}, 10, 50, 4), AreNear({10, 20, 30, 40, 50}, 1.01));
    // With its free point in the lower right corner, x = 2t - t^2 and y = t^2.
    const SpeedGraph late = {3, {{{0, 127}, {255, 127}, {255, 0}, {0, 0}}}};
    // The exact curve has 8.58 at half of x. Two steps make twenty samples, and the one at t =
    // 0.3, with x = 0.51 and y = 0.09, gives 9.
    EXPECT_THAT(cmGraphInbetween(late, 0, 100, 2), AreNear({0, 9, 100}));
    EXPECT_THAT(cmGraphInbetween(late, 0, 100, 0), AreNear({100}));

    const MvPoint controls[] = {{0, 127}, {255, 127}, {0, 0}, {255, 0}};
    // The sums are (3 * 255 + 255) / 8 = 127.5 and (127 + 3 * 127) / 8 = 63.5, and these halves
    // are rounded up.
    EXPECT_EQ(cmBezierPointInt(0.5, controls).X, 128);
    EXPECT_EQ(cmBezierPointInt(0.5, controls).Y, 64);
}

TEST(Curves, ASplinePassesThroughItsKeys)
{
    const Points line =
        cmSplineThroughKeys(Points{{0, 0}, {4, 100}}, std::array{4}, SplineSampling::ByFrame);
    EXPECT_THAT(Along(line, &CurvePoint::Y), AreNear({0, 25, 50, 75, 100}, 0.03));
    EXPECT_EQ(line.back().Y, 100);

    // Half way, the weights are -1, 9, 9 and -1 sixteenths.
    const Points bend = cmSplineThroughKeys(Points{{0, 0}, {16, 32}, {64, 0}}, std::array{2, 2},
                                            SplineSampling::ByStep);
    // An end key stands in for the neighbour it lacks: the first middle X is (-0 + 9 * 0 + 9 * 16
    // - 64) / 16 = 5.
    EXPECT_THAT(Along(bend, &CurvePoint::X), AreNear({0, 5, 16, 41, 64}));
    EXPECT_THAT(Along(bend, &CurvePoint::Y), AreNear({0, 18, 32, 18, 0}));

    const Points uneven = cmSplineThroughKeys(Points{{0, 0}, {99, 5}, {103, 6}, {104, 7}, {600, 8}},
                                              std::array{99, 4, 1, 496}, SplineSampling::ByFrame);
    // The steps add up to 600 and the start makes one point more, so the index of a point is its
    // frame.
    ASSERT_EQ(uneven.size(), 601U);
    EXPECT_THAT((Numbers{uneven[99].Y, uneven[103].Y, uneven[104].Y, uneven[600].Y}),
                AreNear({5, 6, 7, 8}, 0));
}

TEST(Curves, APathIsSpacedByDistance)
{
    // A path that cannot be spaced shows up as an empty list.
    const auto spaced = [](InbetweenMode mode, const Points& path, std::vector<int> steps,
                           double CurvePoint::*axis = &CurvePoint::X) {
        return Along(cmPathInbetween(In(mode), path, steps).value_or(Points()), axis);
    };
    using enum InbetweenMode;
    EXPECT_THAT(spaced(Uniform, {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {9, 0}, {10, 0}}, {5}),
                AreNear({0, 2, 4, 6, 8, 10}));
    // Half the time covers three quarters of the length 8, which is 6: the whole first leg and 2
    // up the second.
    EXPECT_THAT(spaced(Decelerate, {{0, 0}, {4, 0}, {4, 4}}, {2}, &CurvePoint::Y),
                AreNear({0, 2, 4}));
    EXPECT_THAT(spaced(Uniform, Points(3, {7, 7}), {2}), AreNear({7, 7, 7}));
    EXPECT_THAT(spaced(Spline, {{3, 3}}, {0}), AreNear({3}));
    EXPECT_THAT(spaced(Spline, {{0, 0}, {1, 0}, {2, 0}, {6, 0}}, {3}), AreNear({0, 2, 4, 6}, 0.01));
    // A move after a standstill makes the spline of the distances dip below zero.
    EXPECT_THAT(spaced(Spline, {{0, 0}, {0, 0}, {0, 0}, {5, 0}, {9, 0}}, {2, 2}), AreNear({}));

    // Within half a thousandth of a corner is on the corner.
    for (const auto& [first, x] : {std::pair(1.0004, 1.0), {1.0006, 1.0006}, {0.9994, 0.9994}})
        EXPECT_NEAR(spaced(Uniform, {{0, 0}, {1, 0}, {2 * first, 0}}, {2})[1], x, 1e-9);
}

TEST(GraphFiles, AreTwentyBytesOfAValidGraph)
{
    const TempFolder folder;
    const std::string path = folder / "ease.ibf";
    int err = 0;
    // The first two bytes and the one past the twentieth do not matter in reading; writing puts
    // zeros in the former and drops the latter.
    WriteBytes(path, FromHex("ABCD 0003 0000007F 00400020 00FF0000 00000000 99"));
    SpeedGraph graph = cmReadInbetweenFile(path, err).value();
    EXPECT_TRUE(graph.GraphPointCount == 3 && graph.GraphPoints[1].X == 64 &&
                graph.GraphPoints[1].Y == 32);
    ASSERT_TRUE(cmWriteInbetweenFile(path, graph, err));
    graph.GraphPointCount = 5;
    // The refused write leaves the file from the write before as it was.
    EXPECT_FALSE(cmWriteInbetweenFile(path, graph, err));
    EXPECT_EQ(ReadBytes(path), FromHex("0000 0003 0000007F 00400020 00FF0000 00000000"));

    // In turn: one byte short, too few points, too many, an X of 256 and a Y of 128, the last two
    // just above the 255 and 127 accepted before.
    for (const char* damaged : {"0000 0003 0000007F 00400020 00FF0000 000000",
                                "0000 0001 0000007F 00400020 00FF0000 00000000",
                                "0000 0005 0000007F 00400020 00FF0000 00000000",
                                "0000 0003 0000007F 01000020 00FF0000 00000000",
                                "0000 0003 0000007F 00400080 00FF0000 00000000"}) {
        WriteBytes(path, FromHex(damaged));
        EXPECT_FALSE(cmReadInbetweenFile(path, err)) << damaged;
    }
    EXPECT_FALSE(cmReadInbetweenFile(folder / "missing.ibf", err));
    EXPECT_EQ(err, MVERR_FILE_NOT_FOUND);
}

} // namespace
} // namespace movra
