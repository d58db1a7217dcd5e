#include "render/cels/cel_runs.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace movra {

namespace {

// A pixel's cover as a word, which compares in one step: that of alpha 0 is 0, as kNoCover's is.
uint32_t CoverWord(const Argb& pixel)
{
    uint32_t word = 0;
    std::memcpy(&word, &pixel, sizeof word);
    return pixel.A == 0 ? 0 : word;
}

// Whether every pixel of some rows covers something, and whether every one is opaque.
struct Coverage {
    bool IsPainted = true;
    bool IsOpaque = true;
};

// The runs of one row that is not empty, counted from its right end.
Coverage CountRow(std::span<const Argb> row, uint8_t* runs)
{
    constexpr int kLongest = 255;
    const size_t width = row.size();
    int run = 1;
    uint32_t right = CoverWord(row[width - 1]);
    bool isPainted = right != 0;
    bool isOpaque = row[width - 1].A == 255;
    runs[width - 1] = 1;
    for (size_t x = width - 1; x-- > 0;) {
        const uint32_t here = CoverWord(row[x]);
        run = here == right ? std::min(run + 1, kLongest) : 1;
        right = here;
        isPainted = isPainted && here != 0;
        isOpaque = isOpaque && row[x].A == 255;
        runs[x] = uint8_t(run);
    }
    return {isPainted, isOpaque};
}

// The columns of a row from its first pixel that covers anything to its last; none if none does.
std::pair<int, int> ShownColumns(std::span<const Argb> row)
{
    const auto covers = [](const Argb& pixel) { return pixel.A != 0; };
    const auto first = std::ranges::find_if(row, covers);
    if (first == row.end())
        return {0, 0};
    const auto last = std::ranges::find_if(row.rbegin(), row.rend(), covers);
    return {int(first - row.begin()), int(row.rend() - last)};
}

} // namespace

CelRuns::CelRuns(const LockedImage& image, int threads)
{
    if (!image || image.BytesPerPixel() != 4 || image.Width() == 0)
        return;
    // A band is worth a thread of its own from this many rows on.
    constexpr int kLeastRows = 64;
    width_ = size_t(image.Width());
    runs_.resize(width_ * size_t(image.Height()));
    shown_.resize(size_t(image.Height()));
    const int height = image.Height();
    const int bands = std::clamp(height / kLeastRows, 1, std::max(threads, 1));
    std::vector<Coverage> bandCoverage(static_cast<size_t>(bands));
    const auto countBand = [&](int band) {
        Coverage& coverage = bandCoverage[size_t(band)];
        for (int y = height * band / bands; y < height * (band + 1) / bands; ++y) {
            const Coverage row = CountRow(image.ArgbRow(y), &runs_[size_t(y) * width_]);
            coverage = {coverage.IsPainted && row.IsPainted, coverage.IsOpaque && row.IsOpaque};
            shown_[size_t(y)] = ShownColumns(image.ArgbRow(y));
        }
    };
    std::vector<std::jthread> workers;
    for (int band = 1; band < bands; ++band) {
        try {
            workers.emplace_back(countBand, band);
        } catch (const std::system_error&) {
            // Fewer threads count the same runs.
            countBand(band);
        }
    }
    countBand(0);
    workers.clear();
    isPainted_ = std::ranges::all_of(bandCoverage, &Coverage::IsPainted);
    isOpaque_ = std::ranges::all_of(bandCoverage, &Coverage::IsOpaque);
}

std::optional<Argb> CelRuns::CoverOfBox(const LockedImage& image, int left, int top, int right,
                                        int bottom) const
{
    const Argb cover = CoverOf(image.ArgbRow(top)[size_t(left)]);
    for (int y = top; y <= bottom; ++y) {
        const std::span<const Argb> row = image.ArgbRow(y);
        for (int x = left; x <= right; x += RunAt(x, y)) {
            if (CoverOf(row[size_t(x)]) != cover)
                return std::nullopt;
        }
    }
    return cover;
}

} // namespace movra
