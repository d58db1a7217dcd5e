#include "plugins/effect/soft_blur/filter.h"

#include "plugins/common/effect/pixels.h"

#include <algorithm>
#include <vector>

namespace movra {
namespace {

constexpr int kRowsPerStep = 30;
constexpr int kKernel[3][3] = {{0, 1, 0}, {1, 4, 1}, {0, 1, 0}};

// The weighted mean of the neighbours inside the image, byte by byte; transparent neighbours
// count with their colour. A transparent result is transparent white.
Argb SoftBlurPixel(const LockedImage& image, int x, int y)
{
    int weights = 0;
    int a = 0;
    int r = 0;
    int g = 0;
    int b = 0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            const int w = kKernel[j + 1][i + 1];
            if (w == 0 || tx < 0 || ty < 0 || tx >= image.Width() || ty >= image.Height())
                continue;
            const Argb p = image.ArgbRow(ty)[size_t(tx)];
            weights += w;
            a += w * p.A;
            r += w * p.R;
            g += w * p.G;
            b += w * p.B;
        }
    }
    const auto mean = [&](int sum) { return uint8_t(std::min(sum / weights, 255)); };
    if (mean(a) == 0)
        return Argb::Of(MV_PIXEL_EMPTY);
    return {mean(a), mean(r), mean(g), mean(b)};
}

} // namespace

int SoftBlurFilterImage(MemHandle image, int count, const FilterCalls& calls, int* err)
{
    *err = 0;
    if (count <= 0)
        return 1;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    const MvRect box = GrowOpaqueBounds(locked, count);
    const size_t width = size_t(box.Right - box.Left);

    // Each row is made from the rows as they were before the pass: row y - 1 is written back only
    // once row y has been made from it.
    std::vector<Argb> current(width);
    std::vector<Argb> previous(width);
    const auto writeBack = [&](int y) {
        std::ranges::copy(previous, locked.ArgbRow(y).begin() + box.Left);
    };
    FilterProgress progress(kSoftBlurId, calls);
    progress.Begin(count * ((box.Bottom - box.Top) / kRowsPerStep));
    bool isCancelled = false;
    for (int pass = 0; pass < count && !isCancelled; ++pass) {
        for (int y = box.Top; y < box.Bottom && !isCancelled; ++y) {
            for (size_t x = 0; x < width; ++x)
                current[x] = SoftBlurPixel(locked, box.Left + int(x), y);
            if (y > box.Top)
                writeBack(y - 1);
            std::swap(current, previous);
            if (y % kRowsPerStep == 0) {
                progress.Step();
                isCancelled = progress.IsCancelled();
            }
            if (!isCancelled && y == box.Bottom - 1)
                writeBack(y);
        }
        progress.ShowBusy();
    }
    if (isCancelled)
        Fail(err, MVERR_ABORT);
    progress.EndAtTotal();
    return 1;
}

} // namespace movra
