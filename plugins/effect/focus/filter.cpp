#include "plugins/effect/focus/filter.h"

#include "plugins/common/effect/pixels.h"
#include "plugins/common/effect/row_bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace movra {
namespace {

constexpr int kFullWeight = 100;

// Sums of taps, or of the taps' weights. Whole numbers add up the same in any order, so the sums
// run along the lines: each step adds the tap that enters and takes away the one that leaves.
struct TapSums {
    int64_t Alpha = 0;
    int64_t Red = 0;
    int64_t Green = 0;
    int64_t Blue = 0;
    int64_t NoColor =
        0; ///< Taps outside the box or transparent: they weigh nothing for the colour.
    int64_t Outside = 0; ///< Taps outside the box: they weigh nothing for the alpha either.
    int64_t Columns = 0; ///< Columns inside the box, each a full line of weights.

    void Add(const TapSums& other, int64_t times)
    {
        Columns += times * other.Columns;
        Alpha += times * other.Alpha;
        Red += times * other.Red;
        Green += times * other.Green;
        Blue += times * other.Blue;
        NoColor += times * other.NoColor;
        Outside += times * other.Outside;
    }
};

// One tap of column x: outside the box it is left out; a transparent one counts for the alpha only.
TapSums TapAt(const LockedImage& image, const MvRect& box, int x, int t)
{
    if (t < 0 || t >= box.Bottom - box.Top)
        return {.NoColor = 1, .Outside = 1};
    const Argb p = image.ArgbRow(box.Top + t)[size_t(box.Left) + size_t(x)];
    if (p.A == 0)
        return {.NoColor = 1};
    return {p.A, p.R, p.G, p.B};
}

// A line of taps around a centre: the inner ones, summed in `inner`, weigh 100, and the two at the
// radius the edge weight.
TapSums WeighLine(const TapSums& inner, const TapSums& before, const TapSums& after,
                  const FocusTaps& taps)
{
    TapSums line;
    line.Add(inner, kFullWeight);
    line.Add(before, taps.EdgeWeight);
    line.Add(after, taps.EdgeWeight);
    return line;
}

// Each column's inner taps around the current row, from a first row down a row at a time.
class VerticalSweep {
public:
    VerticalSweep(const LockedImage& image, const MvRect& box, const FocusTaps& taps, int first)
        : image_(image), box_(box), taps_(taps), inner_(size_t(box.Right - box.Left))
    {
        for (int x = 0; x < int(inner_.size()); ++x) {
            for (int t = first + 1 - taps.Radius; t < first + taps.Radius; ++t)
                inner_[size_t(x)].Add(TapAt(image, box, x, t), 1);
        }
    }

    // The weighted sums of every column around row y, and then a step down.
    void Row(int y, std::vector<TapSums>& columns)
    {
        const int radius = taps_.Radius;
        for (int x = 0; x < int(inner_.size()); ++x) {
            TapSums& inner = inner_[size_t(x)];
            const TapSums after = TapAt(image_, box_, x, y + radius);
            columns[size_t(x)] = WeighLine(inner, TapAt(image_, box_, x, y - radius), after, taps_);
            columns[size_t(x)].Columns = 1;
            inner.Add(after, 1);
            inner.Add(TapAt(image_, box_, x, y + 1 - radius), -1);
        }
    }

private:
    const LockedImage& image_;
    const MvRect& box_;
    const FocusTaps& taps_;
    std::vector<TapSums> inner_;
};

// The mean rounded half up, as mvDouble2Short rounds one that cannot be negative: the quotient as
// a double is a half exactly when the true one is, and is otherwise further from a half than it
// could round, since the weights stay far below 2^40.
uint8_t RoundedMean(int64_t sum, int64_t weight)
{
    return uint8_t(std::min<int64_t>((2 * sum + weight) / (2 * weight), 255));
}

Argb MeanOf(const TapSums& total, const FocusTaps& taps)
{
    const auto mean = RoundedMean;
    // Each column's weights are those of a full line less those of the taps left out.
    const int64_t full = total.Columns * taps.LineWeight;
    const int64_t alphaWeight = full - total.Outside;
    const int64_t colorWeight = full - total.NoColor;
    const uint8_t alpha = alphaWeight > 0 ? mean(total.Alpha, alphaWeight) : 0;
    if (colorWeight == 0)
        return {alpha, 255, 255, 255};
    return {alpha, mean(total.Red, colorWeight), mean(total.Green, colorWeight),
            mean(total.Blue, colorWeight)};
}

// The columns around each pixel of a row; columns outside the box are left out, weights and all.
void HorizontalSweep(const std::vector<TapSums>& columns, const FocusTaps& taps,
                     std::span<Argb> out)
{
    const int width = int(columns.size());
    const int radius = taps.Radius;
    const auto column = [&](int c) { return c >= 0 && c < width ? columns[size_t(c)] : TapSums(); };
    TapSums inner;
    for (int c = 1 - radius; c < radius; ++c)
        inner.Add(column(c), 1);
    for (int x = 0; x < width; ++x) {
        const TapSums after = column(x + radius);
        out[size_t(x)] = MeanOf(WeighLine(inner, column(x - radius), after, taps), taps);
        inner.Add(after, 1);
        inner.Add(column(x + 1 - radius), -1);
    }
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

    const OwnedHandle work(mvImageCreate(locked.Width(), locked.Height(), 32, err));
    const LockedImage result(work.Get());
    if (!work)
        return 0;
    if (!result)
        return Fail(err, MVERR_OUT_OF_MEMORY);

    // A band starts its sums afresh, which costs a lens of rows: bands are kept well longer.
    const std::vector<RowBand> bands = CutIntoBands(height, calls.Threads, 4 * taps.Radius + 16);
    std::vector<VerticalSweep> sweeps;
    std::vector<std::vector<TapSums>> columns;
    for (const RowBand& band : bands) {
        sweeps.emplace_back(locked, box, taps, band.Begin);
        columns.emplace_back(size_t(width));
    }
    FilterProgress progress(kFocusId, calls);
    const int answer = ForEachRowInBands(progress, bands, err, [&](size_t i, const RowsDone& done) {
        for (int y = bands[i].Begin; y < bands[i].End; ++y) {
            sweeps[i].Row(y, columns[i]);
            HorizontalSweep(columns[i], taps,
                            result.ArgbRow(box.Top + y).subspan(size_t(box.Left), size_t(width)));
            if (!done())
                return;
        }
    });
    for (int y = 0; y < locked.Height(); ++y)
        std::copy_n(result.Row(y), size_t(locked.Width()) * 4, locked.Row(y));
    return answer;
}

} // namespace movra
