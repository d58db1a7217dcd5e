#include "render/cels/cel_runs.h"

namespace movra {

CelRuns::CelRuns(const LockedImage& image)
{
    if (!image || image.BytesPerPixel() != 4)
        return;
    constexpr int kLongest = 255;
    width_ = size_t(image.Width());
    runs_.resize(width_ * size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        const std::span<const Argb> row = image.ArgbRow(y);
        uint8_t* runs = &runs_[size_t(y) * width_];
        int run = 0;
        for (size_t x = width_; x-- > 0;) {
            const bool continues = x + 1 < width_ && CoverOf(row[x]) == CoverOf(row[x + 1]);
            run = continues ? std::min(run + 1, kLongest) : 1;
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
