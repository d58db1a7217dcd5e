/*
 * Checks rounding, rectangle and thumbnail arithmetic at the edges of their ranges.
 */
#include "utility/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Geometry, RoundsHalfAwayFromZeroAndNeverOverflows)
{
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it gives 1, so flooring
    // that sum would round it wrongly.
    const std::pair<double, int32_t> cases[] = {
        {2.5, 3},          {-2.5, -3},         {0.49999999999999994, 0},
        {1e30, INT32_MAX}, {-1e30, INT32_MIN}, {std::nan(""), 0}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(mvDouble2Int(value), rounded) << value;
    EXPECT_EQ(mvDouble2Short(40000), INT16_MAX);
}

TEST(Geometry, EmptyRectanglesAddNothing)
{
    MvRect rect = {10, 10, 20, 20};
    const MvRect touching = {20, 0, 30, 15};
    MvRect none = rect;
    // The first ends just before x = 20, where the other begins, so they share no point. The
    // result overwrites an operand.
    EXPECT_FALSE(mvIntersectRect(&none, &none, &touching));
    mvUnionRect(&rect, &none, &rect);
    EXPECT_EQ(rect, (MvRect{10, 10, 20, 20}));
    mvUnionRect(&rect, &rect, &touching);
    EXPECT_EQ(rect, (MvRect{10, 0, 30, 20}));
    EXPECT_TRUE(mvPtInRect({10, 0}, &rect));
    EXPECT_FALSE(mvPtInRect({30, 0}, &rect));
}

TEST(Geometry, ThumbnailsKeepTheirShapeAndNeverVanish)
{
    const struct {
        double Width, Height, FittedWidth, FittedHeight;
    } cases[] = {{640, 480, 64, 48}, {640, 240, 64, 24}, {480, 640, 36, 48}, {20000, 1, 64, 1}};
    // 480 by 640 is bound by its height: 480 * 48 / 640 = 36. At 20000 by 1 the height would be
    // 0.0032 and is raised to 1.
    for (const auto& picture : cases) {
        double width = 64;
        double height = 48;
        mvCalcThumbSize(picture.Width, picture.Height, &width, &height);
        EXPECT_EQ(std::pair(width, height), std::pair(picture.FittedWidth, picture.FittedHeight));
    }
}

} // namespace
