/*
 * Cuts a number of rows into contiguous bands of nearly equal height, for filters that run on
 * several threads.
 */
#include "plugins/common/effect/row_bands.h"

#include <algorithm>

namespace movra {

std::vector<RowBand> CutIntoBands(int rowCount, int threads, int leastRows)
{
    // With no rows at all the count is still 1, so the caller gets one empty band.
    const int count = std::clamp(rowCount / std::max(leastRows, 1), 1, std::max(threads, 1));
    std::vector<RowBand> bands;
    bands.reserve(count);
    // Each band ends on the product that the next begins with: 10 rows in 3 bands cut at 3 and 6.
    for (int i = 0; i < count; ++i)
        bands.push_back({rowCount * i / count, rowCount * (i + 1) / count});
    return bands;
}

} // namespace movra
