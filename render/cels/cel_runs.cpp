#include "render/cels/cel_runs.h"

#include <cstring>

namespace movra {

namespace {

// A pixel's cover as a word, which compares in one step: that of alpha 0 is 0, as kNoCover's is.
uint32_t CoverWord(const Argb& pixel)
{
    uint32_t word = 0;
    std::memcpy(&word, &pixel, sizeof word);
    return pixel.A == 0 ? 0 : word;
}

} // namespace

CelRuns::CelRuns(const LockedImage& image)
{
    if (!image || image.BytesPerPixel() != 4)
        return;
    constexpr int kLongest = 255;
    width_ = size_t(image.Width());
    runs_.resize(width_ * size_t(image.Height()));
    for (int y = 0; y < image.Height() && width_ > 0; ++y) {
        const std::span<const Argb> row = image.ArgbRow(y);
        uint8_t* runs = &runs_[size_t(y) * width_];
        int run = 1;
        uint32_t right = CoverWord(row[width_ - 1]);
        runs[width_ - 1] = 1;
        for (size_t x = width_ - 1; x-- > 0;) {
            const uint32_t here = CoverWord(row[x]);
            run = here == right ? std::min(run + 1, kLongest) : 1;
            right = here;
            runs[x] = uint8_t(run);
        }
    }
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
