#include "render/transform/matrix.h"

#include <algorithm>
#include <cmath>

namespace movra {

AffineMatrix cmMultiplyMatrix(const AffineMatrix& a, const AffineMatrix& b)
{
    AffineMatrix product;
    for (int row = 0; row < 9; row += 3) {
        for (int column = 0; column < 3; ++column)
            product[row + column] =
                a[row] * b[column] + a[row + 1] * b[column + 3] + a[row + 2] * b[column + 6];
    }
    return product;
}

AffineMatrix cmInvertMatrix(const AffineMatrix& m)
{
    const auto cross = [&](int a, int b, int c, int d) { return m[a] * m[b] - m[c] * m[d]; };
    AffineMatrix inverse = {cross(4, 8, 5, 7), cross(2, 7, 1, 8), cross(1, 5, 2, 4),
                            cross(5, 6, 3, 8), cross(0, 8, 2, 6), cross(2, 3, 0, 5),
                            cross(3, 7, 4, 6), cross(1, 6, 0, 7), cross(0, 4, 1, 3)};
    const float determinant = m[0] * inverse[0] + m[1] * inverse[3] + m[2] * inverse[6];
    for (float& element : inverse)
        element /= std::abs(determinant);
    return inverse;
}

bool IsFinite(const AffineMatrix& m)
{
    return std::ranges::all_of(m, [](float element) { return std::isfinite(element); });
}

std::array<PointF, 4> cmTransformRect(const MvRect& rect, const AffineMatrix& m)
{
    const auto corner = [&](int x, int y) { return cmTransformPoint({float(x), float(y)}, m); };
    return {corner(rect.Left, rect.Top), corner(rect.Right, rect.Top),
            corner(rect.Right, rect.Bottom), corner(rect.Left, rect.Bottom)};
}

} // namespace movra
