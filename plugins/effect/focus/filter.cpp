#include "plugins/effect/focus/filter.h"

#include "plugins/common/effect/pixels.h"
#include "plugins/common/effect/row_bands.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace movra {
namespace {

constexpr int kFullWeight = 100;

// A tap's channels: its alpha and colour, and whether it weighs nothing for the colour (it is
// transparent or outside the box). A tap outside the box weighs nothing for the alpha either; as
// that is so for whole rows of taps, it is counted by row.
enum Channel { kAlpha, kRed, kGreen, kBlue, kNoColor, kChannelCount };

// The weights of the taps inside the radius and at it, with their common factor taken out: every
// sum and every weight of a mean then loses the same square of it, and the means stay the same.
struct Weights {
    int Inner;
    int Edge;
    int64_t Line; ///< Of a whole line of taps.
};

Weights WeightsOf(const FocusTaps& taps)
{
    const int factor = std::gcd(kFullWeight, taps.EdgeWeight);
    const int inner = kFullWeight / factor;
    const int edge = taps.EdgeWeight / factor;
    return {inner, edge, int64_t(taps.LineWeight / factor)};
}

// Rows of sums, one a channel.
template <class Sum>
class Planes {
public:
    explicit Planes(size_t width) : width_(width), sums_(kChannelCount * width) {}

    Sum* operator[](int channel) { return sums_.data() + size_t(channel) * width_; }

private:
    size_t width_;
    std::vector<Sum> sums_;
};

// A row of taps of the box; rows outside it read as transparent.
struct TapRow {
    const Argb* Pixels;
    int32_t Outside; ///< 1 for a row outside the box.

    // A channel of tap x. A pixel read as a word has its alpha in the low byte, then its red,
    // green and blue.
    template <int channel>
    int32_t At(size_t x) const
    {
        uint32_t word = 0;
        std::memcpy(&word, &Pixels[x], sizeof word);
        const uint32_t alpha = word & 0xFF;
        if constexpr (channel == kAlpha)
            return int32_t(alpha);
        else if constexpr (channel == kNoColor)
            return alpha == 0 ? 1 : 0;
        else
            return alpha == 0 ? 0 : int32_t(word >> (8 * channel) & 0xFF);
    }
};

template <class Each>
void ForEachChannel(Each each)
{
    [&]<int... channel>(std::integer_sequence<int, channel...>)
    {
        (each(std::integral_constant<int, channel>()), ...);
    }
    (std::make_integer_sequence<int, kChannelCount>());
}

// The means of a row of sums by their weights, rounded half up as mvDouble2Short rounds one that
// cannot be negative; a weight of 0 gives `none`. The quotient of (2 sum + weight) by 2 weight in
// doubles falls below a whole number only when the true one does, since it is at most 256 and at
// least 1 / (2 weight) from the next, with the weights far below 2^40. Written without branches,
// so that many are taken at once.
template <class Sum>
void RoundedMeans(const Sum* sums, const Sum* weights, uint8_t none, uint8_t* means, size_t count)
{
    for (size_t x = 0; x < count; ++x) {
        const Sum isNone = -Sum(weights[x] == 0);
        const Sum weight = weights[x] - isNone;
        const auto mean = Sum(double(2 * sums[x] + weight) / double(2 * weight));
        means[x] = uint8_t(((mean < 255 ? mean : 255) & ~isNone) | (none & isNone));
    }
}

// One band of rows: each column's sums run down it, and each row's along the row. Whole numbers
// add up the same in any order, so each step adds the taps that enter and takes away those that
// leave. `Sum` holds the sums of a whole window. Each channel has rows of its own, so that the
// steps of many columns can be taken at once. Where every pixel of the box is opaque, the alpha
// is too, and only the taps outside the box have no colour: neither is summed.
template <class Sum>
class FocusBand {
public:
    FocusBand(const LockedImage& image, const MvRect& box, const FocusTaps& taps, bool isOpaque,
              int first)
        : image_(image), box_(box), radius_(taps.Radius), weights_(WeightsOf(taps)),
          isOpaque_(isOpaque), width_(size_t(box.Right - box.Left)), empty_(width_, Argb{}),
          inner_(width_), columns_(width_ + 2 * size_t(radius_)), totals_(width_),
          columnWeights_(width_), weightRows_(2 * width_), means_(width_)
    {
        for (int c = 0; c < kChannelCount; ++c) {
            std::fill_n(inner_[c], width_, 0);
            std::fill_n(columns_[c], width_ + 2 * size_t(radius_), Sum());
        }
        for (int t = first + 1 - radius_; t < first + radius_; ++t) {
            const TapRow row = RowAt(t);
            innerOutside_ += row.Outside;
            ForEachChannel([&](auto c) {
                if (IsLeftOut(c))
                    return;
                for (size_t x = 0; x < width_; ++x)
                    inner_[c][x] += row.template At<c>(x);
            });
        }
        // The weights of the columns of each window that lie inside the box.
        const auto weightAt = [&](int x, int offset) {
            if (x + offset < 0 || x + offset >= int(width_))
                return 0;
            return std::abs(offset) == radius_ ? weights_.Edge : weights_.Inner;
        };
        for (int x = 0; x < int(width_); ++x) {
            for (int offset = -radius_; offset <= radius_; ++offset)
                columnWeights_[size_t(x)] += Sum(weightAt(x, offset));
        }
    }

    // Row y of the box, and then a step down.
    void Row(int y, std::span<Argb> out)
    {
        const Sum outside = SweepDown(y);
        SweepAlong();
        Means(outside, out);
    }

private:
    bool IsLeftOut(int channel) const
    {
        return isOpaque_ && (channel == kAlpha || channel == kNoColor);
    }

    TapRow RowAt(int t) const
    {
        if (t < 0 || t >= box_.Bottom - box_.Top)
            return {empty_.data(), 1};
        return {image_.ArgbRow(box_.Top + t).data() + box_.Left, 0};
    }

    // The weighted sums of each column around row y, between `radius_` empty columns on each
    // side; answers the weight of its taps outside the box, the same for every column.
    Sum SweepDown(int y)
    {
        const TapRow before = RowAt(y - radius_);
        const TapRow after = RowAt(y + radius_);
        const TapRow leaving = RowAt(y + 1 - radius_);
        const auto inner = int32_t(weights_.Inner);
        const auto edge = int32_t(weights_.Edge);
        ForEachChannel([&](auto c) {
            if (IsLeftOut(c))
                return;
            int32_t* sums = inner_[c];
            Sum* columns = columns_[c] + radius_;
            for (size_t x = 0; x < width_; ++x) {
                const int32_t entering = after.template At<c>(x);
                const int32_t line = inner * sums[x] + edge * (before.template At<c>(x) + entering);
                columns[x] = Sum(line);
                sums[x] += entering - leaving.template At<c>(x);
            }
        });
        const int32_t outside = inner * innerOutside_ + edge * (before.Outside + after.Outside);
        innerOutside_ += after.Outside - leaving.Outside;
        return Sum(outside);
    }

    // The weighted sums of each pixel's window of columns.
    void SweepAlong()
    {
        const auto inner = Sum(weights_.Inner);
        const auto edge = Sum(weights_.Edge);
        const size_t span = 2 * size_t(radius_);
        for (int c = 0; c < kChannelCount; ++c) {
            if (IsLeftOut(c))
                continue;
            const Sum* columns = columns_[c];
            Sum* totals = totals_[c];
            Sum running = 0;
            for (size_t i = 1; i < span; ++i)
                running += columns[i];
            for (size_t x = 0; x < width_; ++x) {
                const Sum entering = columns[x + span];
                totals[x] = inner * running + edge * (columns[x] + entering);
                running += entering - columns[x + 1];
            }
        }
    }

    // Each column of the window weighs a full line less the taps left out.
    void Means(Sum outside, std::span<Argb> out)
    {
        const auto line = Sum(weights_.Line);
        Sum* alphaWeights = weightRows_.data();
        Sum* colorWeights = alphaWeights + width_;
        const Sum* noColor = totals_[kNoColor];
        for (size_t x = 0; x < width_; ++x) {
            alphaWeights[x] = columnWeights_[x] * (line - outside);
            colorWeights[x] = isOpaque_ ? alphaWeights[x] : columnWeights_[x] * line - noColor[x];
        }
        if (isOpaque_)
            std::fill_n(means_[kAlpha], width_, uint8_t(255));
        else
            RoundedMeans(totals_[kAlpha], alphaWeights, 0, means_[kAlpha], width_);
        for (int c = kRed; c <= kBlue; ++c)
            RoundedMeans(totals_[c], colorWeights, 255, means_[c], width_);
        for (size_t x = 0; x < width_; ++x)
            out[x] = {means_[kAlpha][x], means_[kRed][x], means_[kGreen][x], means_[kBlue][x]};
    }

    const LockedImage& image_;
    MvRect box_;
    int radius_;
    Weights weights_;
    bool isOpaque_;
    size_t width_;
    std::vector<Argb> empty_;        ///< The taps of a row outside the box.
    Planes<int32_t> inner_;          ///< Each column's taps inside the radius of the current row.
    int32_t innerOutside_ = 0;       ///< How many of those rows are outside the box.
    Planes<Sum> columns_;            ///< Each column's weighted line around the current row.
    Planes<Sum> totals_;             ///< Each pixel's weighted window.
    std::vector<Sum> columnWeights_; ///< The weight of the columns of each window.
    std::vector<Sum> weightRows_;    ///< Each pixel's weights for the alpha and the colour.
    Planes<uint8_t> means_;          ///< Each pixel's means, a channel at a time.
};

bool IsOpaque(const LockedImage& image, const MvRect& box, int threads)
{
    std::atomic<bool> isOpaque = true;
    ForEachRowOnThreads(box.Bottom - box.Top, threads, [&](int y) {
        const std::span<const Argb> row =
            image.ArgbRow(box.Top + y).subspan(size_t(box.Left), size_t(box.Right - box.Left));
        if (isOpaque.load(std::memory_order_relaxed) &&
            !std::ranges::all_of(row, [](const Argb& pixel) { return pixel.A == 255; }))
            isOpaque = false;
    });
    return isOpaque;
}

template <class Sum>
int BlurBands(const LockedImage& locked, const LockedImage& result, const MvRect& box,
              const FocusTaps& taps, const FilterCalls& calls, int* err)
{
    const bool isOpaque = IsOpaque(locked, box, calls.Threads);
    // A band starts its sums afresh, which costs a lens of rows: bands are kept well longer.
    const std::vector<RowBand> bands =
        CutIntoBands(box.Bottom - box.Top, calls.Threads, 4 * taps.Radius + 16);
    std::vector<FocusBand<Sum>> sweeps;
    sweeps.reserve(bands.size());
    for (const RowBand& band : bands)
        sweeps.emplace_back(locked, box, taps, isOpaque, band.Begin);
    const auto width = size_t(box.Right - box.Left);
    FilterProgress progress(kFocusId, calls);
    return ForEachRowInBands(progress, bands, err, [&](size_t i, const RowsDone& done) {
        for (int y = bands[i].Begin; y < bands[i].End; ++y) {
            sweeps[i].Row(y, result.ArgbRow(box.Top + y).subspan(size_t(box.Left), width));
            if (!done())
                return;
        }
    });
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

    const OwnedHandle work(mvImageCreate(locked.Width(), locked.Height(), 32, err));
    const LockedImage result(work.Get());
    if (!work)
        return 0;
    if (!result)
        return Fail(err, MVERR_OUT_OF_MEMORY);

    // The sums of a window, and twice the largest plus its weight, fit 32 bits for most lenses.
    const int64_t line = WeightsOf(taps).Line;
    const bool isNarrow = 2 * 255 * line * line + line * line < int64_t(INT32_MAX);
    const int answer = isNarrow ? BlurBands<int32_t>(locked, result, box, taps, calls, err)
                                : BlurBands<int64_t>(locked, result, box, taps, calls, err);
    ForEachRowOnThreads(locked.Height(), calls.Threads, [&](int y) {
        std::copy_n(result.Row(y), size_t(locked.Width()) * 4, locked.Row(y));
    });
    return answer;
}

} // namespace movra
