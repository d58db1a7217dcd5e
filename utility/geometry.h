// Points, rectangles and rounding. Plain C, and thread-safe.
#pragma once

#include "utility/export.h"

#include <stdint.h>

typedef struct MvPoint {
    int32_t X;
    int32_t Y;
} MvPoint;

/// Holds the pixels from Left and Top up to, and not including, Right and Bottom.
typedef struct MvRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
} MvRect;

MV_API void mvSetPt(MvPoint* point, int32_t x, int32_t y);
MV_API void mvSetRect(MvRect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

/// Moves a rectangle; its edges stop at the ends of the integer range.
MV_API void mvOffsetRect(MvRect* rect, int32_t dx, int32_t dy);

/// Whether a rectangle holds no pixel.
MV_API int mvEmptyRect(const MvRect* rect);

/// Whether a rectangle holds the pixel at a point.
MV_API int mvPtInRect(MvPoint point, const MvRect* rect);

/// Stores what both rectangles hold and answers whether that is anything; if not, stores zeros.
/// `result` may be one of them.
MV_API int mvIntersectRect(MvRect* result, const MvRect* a, const MvRect* b);

/// Stores the smallest rectangle that holds the pixels of both. `result` may be one of them.
MV_API void mvUnionRect(MvRect* result, const MvRect* a, const MvRect* b);

/// Shrinks the box `*width` x `*height` on one side to the shape of a picture, but not below 1.
MV_API void mvCalcThumbSize(double pictureWidth, double pictureHeight, double* width,
                            double* height);

/// Round half away from zero. What is too large gives the nearest end of the range, NaN gives 0.
MV_API int32_t mvDouble2Int(double value);
MV_API int16_t mvDouble2Short(double value);

#ifdef __cplusplus
constexpr bool operator==(const MvRect& a, const MvRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
#endif
