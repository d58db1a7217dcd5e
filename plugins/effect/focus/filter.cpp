#include "plugins/effect/focus/filter.h"

#include "plugins/common/effect/pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace movra {
namespace {

constexpr int kFullWeight = 100;

// The running sums of one column of the box, each tap weighted.
struct ColumnSums {
    int64_t Alpha = 0;
    int64_t Red = 0;
    int64_t Green = 0;
    int64_t Blue = 0;
    int64_t ColorWeight = 0;
    int64_t AlphaWeight = 0;
};

int TapWeight(int offset, const FocusTaps& taps)
{
    return std::abs(offset) == taps.Radius ? taps.EdgeWeight : kFullWeight;
}

// The taps of column x around box row y. Outside the box they are left out; transparent ones
// count for the alpha only.
ColumnSums VerticalSweep(const LockedImage& image, const MvRect& box, int x, int y,
                         const FocusTaps& taps)
{
    const int height = box.Bottom - box.Top;
    ColumnSums sums = {.ColorWeight = taps.LineWeight, .AlphaWeight = taps.LineWeight};
    for (int t = y - taps.Radius; t <= y + taps.Radius; ++t) {
        const int w = TapWeight(t - y, taps);
        if (t < 0 || t >= height) {
            sums.ColorWeight -= w;
            sums.AlphaWeight -= w;
            continue;
        }
        const Argb p = image.ArgbRow(box.Top + t)[size_t(box.Left) + size_t(x)];
        if (p.A == 0) {
            sums.ColorWeight -= w;
            continue;
        }
        sums.Alpha += int64_t(w) * p.A;
        sums.Red += int64_t(w) * p.R;
        sums.Green += int64_t(w) * p.G;
        sums.Blue += int64_t(w) * p.B;
    }
    return sums;
}

Argb HorizontalSweep(const std::vector<ColumnSums>& columns, int x, const FocusTaps& taps)
{
    ColumnSums total;
    for (int c = std::max(x - taps.Radius, 0);
         c <= std::min(x + taps.Radius, int(columns.size()) - 1); ++c) {
        const int64_t w = TapWeight(c - x, taps);
        const ColumnSums& column = columns[size_t(c)];
        total.Alpha += w * column.Alpha;
        total.Red += w * column.Red;
        total.Green += w * column.Green;
        total.Blue += w * column.Blue;
        total.ColorWeight += w * column.ColorWeight;
        total.AlphaWeight += w * column.AlphaWeight;
    }
    const auto mean = [](int64_t sum, int64_t weight) {
        return uint8_t(std::min<int>(mvDouble2Short(double(sum) / double(weight)), 255));
    };
    const uint8_t alpha = total.AlphaWeight > 0 ? mean(total.Alpha, total.AlphaWeight) : 0;
    if (total.ColorWeight == 0)
        return {alpha, 255, 255, 255};
    return {alpha, mean(total.Red, total.ColorWeight), mean(total.Green, total.ColorWeight),
            mean(total.Blue, total.ColorWeight)};
}

} // namespace

// The weight of a line is the sum of its taps. (lens x 200 + 100 is not, after rounding, and
// would give bright fringes.)
FocusTaps FocusTapsOf(double lens)
{
    const bool isWhole = lens == std::floor(lens);
    const int radius = isWhole ? int(lens) : int(lens + 1);
    const int edge = isWhole ? kFullWeight : mvDouble2Short((lens - std::floor(lens)) * 100);
    return {radius, edge, kFullWeight * (2 * radius - 1) + 2 * edge};
}

int FocusFilterImage(MemHandle image, double lens, const FilterCalls& calls, int* err)
{
    *err = 0;
    if (lens <= 0)
        return 1;
    const FocusTaps taps = FocusTapsOf(lens);
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    const MvRect box = GrowOpaqueBounds(locked, taps.Radius);
    const int width = box.Right - box.Left;
    const int height = box.Bottom - box.Top;

    std::vector<ColumnSums> columns(static_cast<size_t>(width));
    const OwnedHandle work(mvImageCreate(locked.Width(), locked.Height(), 32, err));
    const LockedImage result(work.Get());
    if (!work)
        return 0;
    if (!result)
        return Fail(err, MVERR_OUT_OF_MEMORY);

    const int answer = FilterProgress(kFocusId, calls).ForEachRow(height, err, [&](int y) {
        for (int x = 0; x < width; ++x)
            columns[size_t(x)] = VerticalSweep(locked, box, x, y, taps);
        const std::span<Argb> out = result.ArgbRow(box.Top + y);
        for (int x = 0; x < width; ++x)
            out[size_t(box.Left) + size_t(x)] = HorizontalSweep(columns, x, taps);
    });
    for (int y = 0; y < locked.Height(); ++y)
        std::copy_n(result.Row(y), size_t(locked.Width()) * 4, locked.Row(y));
    return answer;
}

} // namespace movra
