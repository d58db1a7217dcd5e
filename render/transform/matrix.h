// Transforms of the plane, in single precision throughout: their rounding is part of the picture.
#pragma once

#include "utility/geometry.h"

#include <array>

namespace movra {

struct PointF {
    float X = 0;
    float Y = 0;
};

/// Row by row. A point is a column, so (x, y) maps to (m0 x + m1 y + m2, m3 x + m4 y + m5).
using AffineMatrix = std::array<float, 9>;

constexpr AffineMatrix cmSetMatrix(float m0, float m1, float m2, float m3, float m4, float m5,
                                   float m6 = 0, float m7 = 0, float m8 = 1)
{
    return {m0, m1, m2, m3, m4, m5, m6, m7, m8};
}

inline constexpr AffineMatrix kIdentity = cmSetMatrix(1, 0, 0, 0, 1, 0);

/// The product, in which `b` acts first.
AffineMatrix cmMultiplyMatrix(const AffineMatrix& a, const AffineMatrix& b);

/// The inverse of a matrix that does not mirror. That of one which flattens is not finite.
AffineMatrix cmInvertMatrix(const AffineMatrix& m);

inline bool cmIsEqualMatrix(const AffineMatrix& a, const AffineMatrix& b)
{
    return a == b;
}

bool IsFinite(const AffineMatrix& m);

inline PointF cmTransformPoint(PointF point, const AffineMatrix& m)
{
    return {m[0] * point.X + m[1] * point.Y + m[2], m[3] * point.X + m[4] * point.Y + m[5]};
}

/// Where the corners go, clockwise from the top left one.
std::array<PointF, 4> cmTransformRect(const MvRect& rect, const AffineMatrix& m);

} // namespace movra
