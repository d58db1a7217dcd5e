// Division of the sums of a sample grid by a count, without a division.
#pragma once

#include <cmath>

namespace movra {

/// Divides whole numbers from 0 to kMostSum by a count from 1 to kMostCount exactly as a float
/// division rounds, with two products and a sum. The count's reciprocal is split into a part of
/// 10 significant bits, whose product with such a number is exact, and the rest, rounded to a
/// float; the error of the second product and of the split is so far below the distance from any
/// quotient to a rounding boundary that rounding their sum once gives the quotient.
struct SplitReciprocal {
    static constexpr int kMostSum = 64 * 255;
    static constexpr int kMostCount = 64;

    static SplitReciprocal Of(int count)
    {
        const double reciprocal = 1.0 / double(count);
        int exponent = 0;
        std::frexp(reciprocal, &exponent);
        const auto high =
            float(std::ldexp(std::floor(std::ldexp(reciprocal, 10 - exponent)), exponent - 10));
        return {high, float(reciprocal - double(high))};
    }

    float Quotient(float sum) const { return sum * High + sum * Low; }

    float High;
    float Low;
};

} // namespace movra
