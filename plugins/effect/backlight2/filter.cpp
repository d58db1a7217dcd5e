#include "plugins/effect/backlight2/filter.h"

#include "plugins/common/effect/pixels.h"
#include "plugins/common/effect/row_bands.h"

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

// The weighted red of the 5 x 5 around a pixel; outside the image counts as white.
uint8_t Blur5x5Pixel(const LockedImage& image, int x, int y)
{
    int sum = 0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            const bool isInside = tx >= 0 && ty >= 0 && tx < image.Width() && ty < image.Height();
            sum += kKernel[j + 2][i + 2] * (isInside ? image.ArgbRow(ty)[tx].R : 255);
        }
    }
    return uint8_t(std::clamp(sum / kKernelSum, 0, 255));
}

// One row of the box. The kernel's rows are a, b, 2b, b, a, so where all 25 taps lie in the image
// each column's rows are added up once, and the sum is a . (r0 + r4) + b . (r1 + 2 r2 + r3): the
// same whole number.
void Blur5x5Row(const LockedImage& image, int y, const MvRect& box, Argb* out)
{
    const bool rowsInside = y >= 2 && y + 2 < image.Height();
    thread_local std::vector<int> outer;
    thread_local std::vector<int> inner;
    const int left = std::max(box.Left - 2, 0);
    const int right = std::min(box.Right + 2, image.Width());
    if (rowsInside) {
        std::array<const Argb*, 5> rows = {};
        for (int j = 0; j < 5; ++j)
            rows[size_t(j)] = image.ArgbRow(y + j - 2).data();
        outer.resize(size_t(image.Width()));
        inner.resize(size_t(image.Width()));
        for (int x = left; x < right; ++x) {
            outer[size_t(x)] = rows[0][x].R + rows[4][x].R;
            inner[size_t(x)] = rows[1][x].R + 2 * rows[2][x].R + rows[3][x].R;
        }
    }
    for (int x = box.Left; x < box.Right; ++x) {
        uint8_t v = 0;
        if (rowsInside && x >= 2 && x + 2 < image.Width()) {
            const int sum = outer[size_t(x) - 2] + outer[size_t(x) - 1] + 2 * outer[size_t(x)] +
                            outer[size_t(x) + 1] + outer[size_t(x) + 2] + inner[size_t(x) - 2] +
                            2 * inner[size_t(x) - 1] + 4 * inner[size_t(x)] +
                            2 * inner[size_t(x) + 1] + inner[size_t(x) + 2];
            v = uint8_t(std::clamp(sum / kKernelSum, 0, 255));
        } else {
            v = Blur5x5Pixel(image, x, y);
        }
        out[x] = {out[x].A, v, v, v};
    }
}

// Blurs the box's rows `passes` times. Each pass makes its rows from the image as it was before
// it, in bands on the run's threads, and then copies them over the whole image rows: the pixels
// beside the box become opaque white, and those in it opaque.
bool Blur5x5Pass(const GlowRun& run, const LockedImage& image, int passes)
{
    const MvRect& box = run.Box;
    const auto width = size_t(image.Width());
    std::vector<Argb> blurred(width * size_t(box.Bottom - box.Top), Argb{255, 255, 255, 255});
    const std::vector<RowBand> bands = CutIntoBands(box.Bottom - box.Top, run.Threads, 16);
    for (int pass = 0; pass < passes; ++pass) {
        const bool isDone = FilterBands(
            bands,
            [&](size_t i, const RowsDone& done) {
                for (int y = box.Top + bands[i].Begin; y < box.Top + bands[i].End; ++y) {
                    Blur5x5Row(image, y, box, &blurred[size_t(y - box.Top) * width]);
                    if (!done())
                        return;
                }
            },
            [&](int row) { return run.RowDone(box.Top + row); });
        if (!isDone)
            return false;
        for (int y = box.Top; y < box.Bottom; ++y)
            std::ranges::copy(std::span(blurred).subspan(size_t(y - box.Top) * width, width),
                              image.ArgbRow(y).begin());
    }
    return true;
}

void ApplyLutToImage(const LockedImage& image, const ToneLut& lut)
{
    for (int y = 0; y < image.Height(); ++y)
        for (Argb& pixel : image.ArgbRow(y))
            pixel = {pixel.A, lut[pixel.R], lut[pixel.G], lut[pixel.B]};
}

void ApplyToneCurve(const LockedImage& image, std::span<const MvPoint> points)
{
    const auto is = [](const MvPoint& point, int x, int y) { return point.X == x && point.Y == y; };
    if (points.size() == 2 && is(points[0], 0, 255) && is(points[1], 255, 0))
        return;
    std::vector<MvPoint> flipped(points.begin(), points.end());
    for (MvPoint& point : flipped)
        point.Y = 255 - point.Y;
    ToneLut lut = {};
    BuildToneCurveLut(flipped, lut);
    ApplyLutToImage(image, lut);
}

// The glow's grey is the product of the two blurs, and where it is white there is nothing.
void MultiplyGlowMask(const LockedImage& image, const LockedImage& copy)
{
    for (int y = 0; y < image.Height(); ++y) {
        const std::span<Argb> row = image.ArgbRow(y);
        const std::span<Argb> other = copy.ArgbRow(y);
        for (size_t x = 0; x < row.size(); ++x) {
            const auto g = uint8_t(std::min(other[x].R * row[x].R / 255, 255));
            row[x] = {uint8_t(g == 255 ? 0 : 255), g, g, g};
        }
    }
}

bool MakeGlowMask(const GlowRun& run, MemHandle image, int extension)
{
    MemHandle copyHandle = 0;
    if (!mvImageCopy(&copyHandle, image, run.Err))
        return false;
    const OwnedHandle owned(copyHandle);
    const LockedImage copy(copyHandle);
    if (!copy)
        return Fail(run.Err, MVERR_OUT_OF_MEMORY) != 0;
    if (!Blur5x5Pass(run, run.Image, extension) || !Blur5x5Pass(run, copy, 1))
        return false;
    ApplyToneCurve(run.Image, kGlowCurve);
    MultiplyGlowMask(run.Image, copy);
    return true;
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
                          const GlowColours& colours, const FilterCalls& calls, int* err)
{
    *err = 0;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    FilterProgress progress(kBacklight2Id, calls);
    const GlowRun run = {locked, GrowOpaqueBounds(locked, extension), progress, err, calls.Threads};
    progress.Begin((run.Box.Bottom - run.Box.Top) / kRowsPerStep * (extension + 2));

    bool isDone = MakeGlowMask(run, image, extension);
    for (int y = run.Box.Top; isDone && y < run.Box.Bottom; ++y) {
        const std::span<Argb> row = locked.ArgbRow(y);
        for (int x = run.Box.Left; x < run.Box.Right; ++x)
            row[size_t(x)] = GlowPixel(row[size_t(x)], intensity, colours);
        isDone = run.RowDone(y);
    }
    progress.End();
    return isDone ? 1 : 0;
}

} // namespace movra
