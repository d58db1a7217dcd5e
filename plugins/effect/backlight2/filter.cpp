#include "plugins/effect/backlight2/filter.h"

#include "plugins/common/effect/pixels.h"
#include "plugins/common/effect/row_bands.h"

#include <algorithm>
#include <array>
#include <vector>

namespace movra {
namespace {

constexpr int kRowsPerStep = 40;
constexpr int kKernelSum = 52;
constexpr int kKernel[5][5] = {
    {1, 1, 2, 1, 1}, {1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}, {1, 1, 2, 1, 1}};

// How far the light of a glow goes: the tone curve's control points.
constexpr MvPoint kGlowCurve[] = {{0, 255}, {255, 192}, {192, 0}, {255, 0}};

// One run: the box that it works in and the steps that all of its stages share.
struct GlowRun {
    const LockedImage& Image;
    MvRect Box;
    FilterProgress& Progress;
    int* Err;
    int Threads;

    // After each row: a step every 40 image rows, and the question whether to stop.
    bool RowDone(int y) const
    {
        if (y % kRowsPerStep == 0) {
            Progress.StepWithin();
            if (Progress.IsCancelled())
                return Fail(Err, MVERR_ABORT) != 0;
        }
        Progress.ShowBusy();
        return true;
    }
};

// The red of an image, a byte a pixel: all that the blurs read, and all that they make, since
// they make grey.
class RedPlane {
public:
    RedPlane(const LockedImage& image, int threads)
        : width_(image.Width()), height_(image.Height()), reds_(size_t(width_) * size_t(height_))
    {
        ForEachRowOnThreads(height_, threads, [&](int y) {
            std::ranges::transform(image.ArgbRow(y), Row(y), [](const Argb& p) { return p.R; });
        });
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t* Row(int y) { return reds_.data() + size_t(y) * size_t(width_); }
    const uint8_t* Row(int y) const { return reds_.data() + size_t(y) * size_t(width_); }

private:
    int width_;
    int height_;
    std::vector<uint8_t> reds_;
};

// The weighted red of the 5 x 5 around a pixel; outside the image counts as white.
uint8_t Blur5x5Pixel(const RedPlane& plane, int x, int y)
{
    int sum = 0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            const bool isInside = tx >= 0 && ty >= 0 && tx < plane.Width() && ty < plane.Height();
            sum += kKernel[j + 2][i + 2] * (isInside ? plane.Row(ty)[tx] : 255);
        }
    }
    return uint8_t(std::clamp(sum / kKernelSum, 0, 255));
}

// Each column's rows of the kernel added up, for one row of the box: a band's own, made before
// its thread starts. They stay below 2^15, as does the whole sum.
struct ColumnSums {
    explicit ColumnSums(size_t width) : Outer(width), Inner(width) {}

    std::vector<uint16_t> Outer; ///< The outer rows, r0 + r4.
    std::vector<uint16_t> Inner; ///< The inner rows, r1 + 2 r2 + r3.
};

// Row y of the box into `out`, a row of the whole image: the pixels beside the box become white.
// The kernel's rows are a, b, 2b, b, a, so where all 25 taps lie in the image each column's rows
// are added up once, and the sum is a . (r0 + r4) + b . (r1 + 2 r2 + r3): the same whole number.
void Blur5x5Row(const RedPlane& plane, int y, const MvRect& box, ColumnSums& sums, uint8_t* out)
{
    std::fill(out, out + box.Left, uint8_t(255));
    std::fill(out + box.Right, out + plane.Width(), uint8_t(255));
    const bool rowsInside = y >= 2 && y + 2 < plane.Height();
    // The pixels whose taps all lie in the image.
    const int begin = rowsInside ? std::max(box.Left, 2) : box.Right;
    const int end = rowsInside ? std::min(box.Right, plane.Width() - 2) : box.Right;
    for (int x = box.Left; x < std::min(begin, box.Right); ++x)
        out[x] = Blur5x5Pixel(plane, x, y);
    if (begin < end) {
        std::array<const uint8_t*, 5> rows = {};
        for (int j = 0; j < 5; ++j)
            rows[size_t(j)] = plane.Row(y + j - 2);
        uint16_t* outer = sums.Outer.data();
        uint16_t* inner = sums.Inner.data();
        for (int x = begin - 2; x < end + 2; ++x) {
            outer[x] = uint16_t(rows[0][x] + rows[4][x]);
            inner[x] = uint16_t(rows[1][x] + 2 * rows[2][x] + rows[3][x]);
        }
        for (int x = begin; x < end; ++x) {
            const auto sum = uint16_t(outer[x - 2] + outer[x - 1] + 2 * outer[x] + outer[x + 1] +
                                      outer[x + 2] + inner[x - 2] + 2 * inner[x - 1] +
                                      4 * inner[x] + 2 * inner[x + 1] + inner[x + 2]);
            out[x] = uint8_t(sum / kKernelSum);
        }
    }
    for (int x = std::max(end, begin); x < box.Right; ++x)
        out[x] = Blur5x5Pixel(plane, x, y);
}

// Blurs the box's rows of `from` into those of `to`, in bands on the run's threads; the other rows
// of the two are the same.
bool BlurBox(const GlowRun& run, const RedPlane& from, RedPlane& to)
{
    const MvRect& box = run.Box;
    const std::vector<RowBand> bands = CutIntoBands(box.Bottom - box.Top, run.Threads, 16);
    std::vector<ColumnSums> sums(bands.size(), ColumnSums(size_t(from.Width())));
    return FilterBands(
        bands,
        [&](size_t i, const RowsDone& done) {
            for (int y = box.Top + bands[i].Begin; y < box.Top + bands[i].End; ++y) {
                Blur5x5Row(from, y, box, sums[i], to.Row(y));
                if (!done())
                    return;
            }
        },
        [&](int row) { return run.RowDone(box.Top + row); });
}

// The rows of a stage whose work another has done: they are counted all the same.
bool CountRows(const GlowRun& run)
{
    for (int y = run.Box.Top; y < run.Box.Bottom; ++y) {
        if (!run.RowDone(y))
            return false;
    }
    return true;
}

ToneLut GlowCurveLut()
{
    std::vector<MvPoint> flipped(std::begin(kGlowCurve), std::end(kGlowCurve));
    for (MvPoint& point : flipped)
        point.Y = 255 - point.Y;
    ToneLut lut = {};
    BuildToneCurveLut(flipped, lut);
    return lut;
}

// The glow mask's pixel: the product of the two blurs, each red, the wider one after the tone
// curve; where it is white there is nothing.
Argb MaskPixel(uint8_t core, uint8_t wide)
{
    const auto g = uint8_t(std::min(core * wide / 255, 255));
    return {uint8_t(g == 255 ? 0 : 255), g, g, g};
}

// The glow of every grey of the mask.
std::array<Argb, 256> GlowTable(double intensity, const GlowColors& colors)
{
    std::array<Argb, 256> glow = {};
    for (int g = 0; g < 256; ++g)
        glow[size_t(g)] = GlowPixel(MaskPixel(uint8_t(g), 255), intensity, colors);
    return glow;
}

// The mask's core is the picture blurred once, its spread the picture blurred `extension` times,
// a blur of the one before. Each blur changes only the box's rows, which it makes grey, and white
// beside the box. The first blur of the spread is the core.
bool MakeGlow(const GlowRun& run, int extension, double intensity, const GlowColors& colors)
{
    RedPlane wide(run.Image, run.Threads);
    RedPlane next = wide;
    if (!BlurBox(run, wide, next))
        return false;
    RedPlane core = next;
    if (extension > 0) {
        std::swap(wide, next);
        for (int pass = 1; pass < extension; ++pass) {
            if (!BlurBox(run, wide, next))
                return false;
            std::swap(wide, next);
        }
        if (!CountRows(run))
            return false;
    }

    const MvRect& box = run.Box;
    const ToneLut lut = GlowCurveLut();
    const std::array<Argb, 256> glow = GlowTable(intensity, colors);
    const auto maskRow = [&](int y) {
        const std::span<Argb> pixels = run.Image.ArgbRow(y);
        const uint8_t* cores = core.Row(y);
        const uint8_t* wides = wide.Row(y);
        for (size_t x = 0; x < pixels.size(); ++x)
            pixels[x] = MaskPixel(cores[x], lut[wides[x]]);
    };
    ForEachRowOnThreads(run.Image.Height(), run.Threads, [&](int y) {
        if (y < box.Top || y >= box.Bottom)
            maskRow(y);
    });
    const std::vector<RowBand> bands = CutIntoBands(box.Bottom - box.Top, run.Threads, 16);
    return FilterBands(
        bands,
        [&](size_t i, const RowsDone& done) {
            for (int y = box.Top + bands[i].Begin; y < box.Top + bands[i].End; ++y) {
                maskRow(y);
                for (Argb& pixel :
                     run.Image.ArgbRow(y).subspan(size_t(box.Left), size_t(box.Right - box.Left)))
                    pixel = glow[pixel.R];
                if (!done())
                    return;
            }
        },
        [&](int row) { return run.RowDone(box.Top + row); });
}

MvPoint EvalBezierPoint(std::span<const MvPoint> points, double t)
{
    std::vector<double> xs;
    std::vector<double> ys;
    for (const MvPoint& point : points) {
        xs.push_back(point.X);
        ys.push_back(point.Y);
    }
    for (size_t n = points.size() - 1; n > 0; --n) {
        for (size_t i = 0; i < n; ++i) {
            xs[i] = (1 - t) * xs[i] + t * xs[i + 1];
            ys[i] = (1 - t) * ys[i] + t * ys[i + 1];
        }
    }
    return {mvDouble2Short(xs[0]), mvDouble2Short(ys[0])};
}

} // namespace

void BuildToneCurveLut(std::span<const MvPoint> points, ToneLut& lut)
{
    const MvPoint first = points.front();
    const MvPoint last = points.back();
    for (int x = 0; x < first.X; ++x)
        lut[size_t(x)] = uint8_t(first.Y);
    if (points.size() == 2) {
        const double slope = last.X == first.X ? 0 : double(last.Y - first.Y) / (last.X - first.X);
        const int intercept = mvDouble2Short(first.Y - first.X * slope);
        for (int x = first.X; x < last.X; ++x)
            lut[size_t(x)] = uint8_t(std::min<int>(mvDouble2Short(x * slope + intercept), 255));
    } else {
        int previous = first.X;
        for (int k = 0; k < 1024; ++k) {
            MvPoint sample = EvalBezierPoint(points, k / 1024.0);
            if (sample.X < previous)
                sample.X = previous;
            else if (sample.X < first.X)
                sample.X = first.X;
            else if (sample.X > last.X)
                sample.X = last.X;
            previous = sample.X;
            lut[size_t(std::clamp(sample.X, 0, 255))] = uint8_t(sample.Y);
        }
    }
    for (int x = std::max(last.X, 0); x < 256; ++x)
        lut[size_t(x)] = uint8_t(last.Y);
}

int Backlight2FilterImage(MemHandle image, double intensity, int extension,
                          const GlowColors& colors, const FilterCalls& calls, int* err)
{
    *err = 0;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    FilterProgress progress(kBacklight2Id, calls);
    const GlowRun run = {locked, GrowOpaqueBounds(locked, extension), progress, err, calls.Threads};
    progress.Begin((run.Box.Bottom - run.Box.Top) / kRowsPerStep * (extension + 2));
    const bool isDone = MakeGlow(run, extension, intensity, colors);
    progress.End();
    return isDone ? 1 : 0;
}

} // namespace movra
