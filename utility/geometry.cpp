/*
 * Arithmetic on points and rectangles through the caller's pointers, which are not tested for
 * null. mvEmptyRect decides for intersection and union what counts as empty, and RoundTo does the
 * rounding and limiting for both conversions and, through mvDouble2Int, for mvOffsetRect.
 */
#include "utility/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN is handled first because clamping would let it through, and casting it to an integer is
// undefined. Clamping precedes the cast for the same reason. As int16_t, 40000.0 gives 32767 and
// -2.5 gives -3.
template <class Integer>
Integer RoundTo(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    return static_cast<Integer>(
        std::clamp<double>(std::round(value), Limits::min(), Limits::max()));
}

} // namespace

void mvSetPt(MvPoint* point, int32_t x, int32_t y)
{
    *point = {x, y};
}

void mvSetRect(MvRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    *rect = {left, top, right, bottom};
}

void mvOffsetRect(MvRect* rect, int32_t dx, int32_t dy)
{
    // A double holds the sum of two 32-bit integers exactly, so nothing overflows before the limit
    // applies.
    const auto moved = [](double edge, double distance) { return mvDouble2Int(edge + distance); };
    *rect = {moved(rect->Left, dx), moved(rect->Top, dy), moved(rect->Right, dx),
             moved(rect->Bottom, dy)};
}

int mvEmptyRect(const MvRect* rect)
{
    return rect->Right <= rect->Left || rect->Bottom <= rect->Top;
}

int mvPtInRect(MvPoint point, const MvRect* rect)
{
    return point.X >= rect->Left && point.X < rect->Right && point.Y >= rect->Top &&
           point.Y < rect->Bottom;
}

int mvIntersectRect(MvRect* result, const MvRect* a, const MvRect* b)
{
    const MvRect common = {std::max(a->Left, b->Left), std::max(a->Top, b->Top),
                           std::min(a->Right, b->Right), std::min(a->Bottom, b->Bottom)};
    // Rectangles that do not meet give crossed edges: 0 to 10 and 20 to 30 become Left 20, Right
    // 10.
    const bool isEmpty = mvEmptyRect(&common);
    *result = isEmpty ? MvRect{} : common;
    return !isEmpty;
}

void mvUnionRect(MvRect* result, const MvRect* a, const MvRect* b)
{
    // An empty rectangle must not stretch the union, wherever it lies.
    if (mvEmptyRect(a) || mvEmptyRect(b)) {
        *result = mvEmptyRect(a) ? *b : *a;
        return;
    }
    *result = {std::min(a->Left, b->Left), std::min(a->Top, b->Top), std::max(a->Right, b->Right),
               std::max(a->Bottom, b->Bottom)};
}

// For a picture of 400 x 200 and a box of 160 x 120, 48000 exceeds 32000, so the height becomes
// 32000 / 400 = 80. A picture without area leaves the box alone.
void mvCalcThumbSize(double pictureWidth, double pictureHeight, double* width, double* height)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return;
    // Multiplying first keeps a side that should be whole from landing just below it.
    if (pictureWidth * *height > pictureHeight * *width)
        *height = std::max(1.0, pictureHeight * *width / pictureWidth);
    else
        *width = std::max(1.0, pictureWidth * *height / pictureHeight);
}

int32_t mvDouble2Int(double value)
{
    return RoundTo<int32_t>(value);
}

int16_t mvDouble2Short(double value)
{
    return RoundTo<int16_t>(value);
}
