/*
 * Bends an image by the slopes of a mask's red channel, reading from an untouched copy and writing
 * into the image itself. The area that image and mask share is cut into tiles for the workers,
 * which turn the mask around each pixel into heights, the heights into a source box, and the box
 * into a mean colour. The workers share one DistortRun: its mutex guards the counters, while the
 * stop flag and the error are atomic. The calling thread waits, reports progress and joins the
 * workers before the copy is freed.
 */
#include "plugins/effect/distort/filter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace movra {
namespace {

constexpr int kGrid = 10;
constexpr int kTileCount = kGrid * kGrid;
constexpr int kMostThreads = 64;
constexpr double kNearlyEqual = 1e-8;
constexpr auto kAbortInterval = std::chrono::milliseconds(50);

// The heights of a relief: the mean red of the 5 x 5 mask pixels around a point, 0 to 1.
class Relief {
public:
    explicit Relief(const LockedImage& mask)
        : mask_(mask), red_(mvGetChannel(mask.BytesPerPixel()).Red)
    {}

    int Width() const { return mask_.Width(); }

    // Row y may lie just outside the mask; only its taps are held to it.
    double MaskHeight(int x, int y) const
    {
        int sum = 0;
        for (int j = -2; j <= 2; ++j) {
            const int ty = std::clamp(y + j, 0, mask_.Height() - 1);
            for (int i = -2; i <= 2; ++i) {
                const int tx = std::clamp(x + i, 0, mask_.Width() - 1);
                sum += mask_.Pixel(tx, ty)[red_];
            }
        }
        // 25 taps of at most 255 add up to 6375, so a white patch gives 1.
        return sum * (1.0 / 6375);
    }

private:
    const LockedImage& mask_;
    int red_;
};

// The nine heights around a pixel, h[j + 1][i + 1] for the pixel (x + i, y + j).
using Heights = std::array<std::array<double, 3>, 3>;

// Brings an axis of the box into the source, which is `size` pixels long.
void BringInside(double& low, double& high, int size)
{
    // Leaves 0 <= low <= high <= size - 1, so that the sampler reads no pixel outside the source.
    // An axis wholly outside becomes the step at the nearer end: for a size of 100, -3..-1 becomes
    // 0..1 and 120..130 becomes 98..99.
    const double last = size - 1;
    if (size == 1) {
        low = high = 0;
        return;
    }
    if (low < 0 && high < 0) {
        low = 0;
        high = 1;
    }
    if (low > last && high > last) {
        low = last - 1;
        high = last;
    }
    if (low < 0) {
        low = 0;
        if (high == 0)
            high = 1;
    }
    if (high > last) {
        high = last;
        if (low == last)
            low = last - 1;
    }
}

// Where the relief moves the corners of the pixel (x, y), and the box that holds them.
SourceBox DistortQuad(int x, int y, const Heights& h, double strength, int width, int height)
{
    SourceBox box = {INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (int cy = 0; cy <= 1; ++cy) {
        for (int cx = 0; cx <= 1; ++cx) {
            // The four pixels that meet at the corner: a and b above it, c and d below. For corner
            // (0, 0), d is the pixel itself.
            const double a = h[cy][cx];
            const double b = h[cy][cx + 1];
            const double c = h[cy + 1][cx];
            const double d = h[cy + 1][cx + 1];
            const double dx = (b + d) - (a + c);
            const double dy = (c + d) - (a + b);
            const double n = std::sqrt(dx * dx + dy * dy);
            // On level ground n is 0, and dividing would give NaN; dx is 0 then too, so the corner
            // stays put.
            const double ux = n == 0 ? dx : dx / n;
            const double uy = n == 0 ? dy : dy / n;
            // The push grows with the height d and the slope. With a = c = 0.4, b = d = 0.5 and a
            // strength of 500, dx is 0.2 and ux is 1, so the corner moves 0.5 * 500 * 0.2 = 50
            // pixels to the right.
            const double movedX = (x + cx) + d * strength * ux * std::abs(dx);
            const double movedY = (y + cy) + d * strength * uy * std::abs(dy);
            box = {std::min(box.Left, movedX), std::max(box.Right, movedX),
                   std::min(box.Top, movedY), std::max(box.Bottom, movedY)};
        }
    }
    BringInside(box.Left, box.Right, width);
    BringInside(box.Top, box.Bottom, height);
    return box;
}

// The share of each pixel of an axis, from pixel trunc(low) on, that lies between low and high.
void AxisWeights(double low, double high, std::vector<double>& weights)
{
    // For 2.25 to 4.5 the weights are 0.75, 1 and 0.5, for pixels 2, 3 and 4; they add up to high
    // - low, from which SampleQuad takes the area to divide by.
    weights.clear();
    const bool isWhole = low == std::floor(low);
    double first = isWhole ? 1 : std::ceil(low) - low;
    double boundary = isWhole ? low + 1 : std::ceil(low);
    if (!(low < high)) {
        weights.push_back(first);
        return;
    }
    // Both ends lie in one pixel, so the part beyond high comes off as well: 2.25 to 2.75 gives
    // 0.75 - 0.25 = 0.5.
    if (boundary > high) {
        weights.push_back(first - (std::ceil(high) - high));
        return;
    }
    weights.push_back(first);
    while (std::abs(boundary - high) >= kNearlyEqual) {
        if (boundary + 1 > high && std::abs(boundary + 1 - high) >= kNearlyEqual) {
            weights.push_back(high - std::trunc(high));
            return;
        }
        weights.push_back(1);
        boundary += 1;
    }
}

struct TileRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

// What the workers of one run share. Each writes only the pixels of its own tiles.
struct DistortRun {
    const LockedImage& Image;
    // The copy, which no worker writes: boxes reach into other tiles, and those may be drawn
    // already.
    const LockedImage& Source;
    Relief Mask;
    double Strength;
    std::vector<TileRect> Tiles;
    AbortProc Abort;

    std::atomic<int> TileError = 0;
    std::atomic<bool> IsStopped = false;
    std::mutex Mutex{};
    std::condition_variable TileDone{};
    int FinishedTiles = 0; ///< Guarded by Mutex.
    int RunningWorkers = 0;
};

// One row of heights, entry c for the mask column c.
void FillHeights(const DistortRun& run, int y, int left, int right, std::vector<double>& row)
{
    const int last = run.Mask.Width() - 1;
    for (int c = left - 1; c <= right; ++c) {
        const int clamped = std::clamp(c, 0, last);
        row[size_t(clamped)] = run.Mask.MaskHeight(clamped, y);
    }
}

void DistortRenderTile(DistortRun& run, const TileRect& tile)
{
    const int last = run.Mask.Width() - 1;
    QuadWeights weights;
    std::array<std::vector<double>, 3> rows;
    for (auto& row : rows)
        row.resize(size_t(run.Mask.Width()) + 2);
    // Two rows are ready before the loop, and each step adds the one below; heights are thus
    // worked out once a row and not nine times a pixel.
    FillHeights(run, tile.Top - 1, tile.Left, tile.Right, rows[0]);
    FillHeights(run, tile.Top, tile.Left, tile.Right, rows[1]);
    for (int y = tile.Top; y < tile.Bottom; ++y) {
        FillHeights(run, y + 1, tile.Left, tile.Right, rows[2]);
        const std::span<Argb> out = run.Image.ArgbRow(y);
        for (int x = tile.Left; x < tile.Right; ++x) {
            Heights h;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    h[size_t(j)][size_t(i)] =
                        rows[size_t(j)][size_t(std::clamp(x - 1 + i, 0, last))];
            const SourceBox box =
                DistortQuad(x, y, h, run.Strength, run.Source.Width(), run.Source.Height());
            out[size_t(x)] = SampleQuad(run.Source, box, weights);
        }
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    }
}

void DistortThreadProc(DistortRun& run, int first, int step)
{
    // Tiles are dealt out by stride, so no two workers share one: with 8 workers, the one whose
    // first is 3 draws 3, 11, 19 and so on to 99.
    for (int k = first; k < kTileCount; k += step) {
        int code = 0;
        Guarded(&code, [&] { DistortRenderTile(run, run.Tiles[size_t(k)]); });
        if (code != 0)
            run.TileError = code;
        // A tile after which the run stops is not counted, though its pixels may be changed. The
        // break still leads to the sign-off below, without which RunWorkers would wait forever.
        if (run.TileError != 0 || run.IsStopped || (run.Abort && run.Abort() != 0)) {
            run.IsStopped = true;
            break;
        }
        const std::lock_guard lock(run.Mutex);
        ++run.FinishedTiles;
        run.TileDone.notify_one();
    }
    const std::lock_guard lock(run.Mutex);
    --run.RunningWorkers;
    run.TileDone.notify_one();
}

std::vector<TileRect> MakeTiles(int width, int height)
{
    // The last column and row take what the division leaves: a width of 105 gives nine tiles of 10
    // and one of 15. Below 10, the last one takes the whole width and the others are empty.
    const int tw = width / kGrid;
    const int th = height / kGrid;
    std::vector<TileRect> tiles;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            tiles.push_back({tw * i, th * j, i == kGrid - 1 ? width : tw * (i + 1),
                             j == kGrid - 1 ? height : th * (j + 1)});
    return tiles;
}

// Runs the workers. The calling thread reports each finished tile, so that no progress reaches
// the host from a worker, and asks whether to stop while it waits, so that the host can hear it.
void RunWorkers(DistortRun& run, int threadCount, FilterProgress& progress)
{
    // The full count is set first, so a worker that ends early cannot bring it to 0 while others
    // have yet to start.
    run.RunningWorkers = threadCount;
    std::vector<std::jthread> workers;
    workers.reserve(size_t(threadCount));
    for (int t = 0; t < threadCount; ++t) {
        try {
            workers.emplace_back(
                [&run, t, threadCount] { DistortThreadProc(run, t, threadCount); });
        } catch (const std::system_error&) {
            // The tiles of a worker that cannot start are drawn here, before any is reported.
            DistortThreadProc(run, t, threadCount);
        }
    }

    int reported = 0;
    std::unique_lock lock(run.Mutex);
    while (run.RunningWorkers > 0 || reported < run.FinishedTiles) {
        run.TileDone.wait_for(lock, kAbortInterval, [&] {
            return reported < run.FinishedTiles || run.RunningWorkers == 0;
        });
        const int finished = run.FinishedTiles;
        // The callbacks run without the lock, so that a slow host does not hold up workers that
        // want to count a tile.
        lock.unlock();
        for (; reported < finished; ++reported)
            progress.Step();
        if (!run.IsStopped && progress.IsCancelled())
            run.IsStopped = true;
        lock.lock();
    }
}

} // namespace

Argb SampleQuad(const LockedImage& source, const SourceBox& box, QuadWeights& weights)
{
    std::vector<double>& xs = weights.X;
    std::vector<double>& ys = weights.Y;
    AxisWeights(box.Left, box.Right, xs);
    AxisWeights(box.Top, box.Bottom, ys);
    const int left = int(box.Left);
    const int top = int(box.Top);
    std::array<double, 4> sums = {};
    for (size_t j = 0; j < ys.size(); ++j) {
        const Argb* row = source.ArgbRow(top + int(j)).data() + left;
        for (size_t i = 0; i < xs.size(); ++i) {
            const double w = xs[i] * ys[j];
            sums[0] += w * row[i].A;
            sums[1] += w * row[i].R;
            sums[2] += w * row[i].G;
            sums[3] += w * row[i].B;
        }
    }
    const double area = (box.Bottom - box.Top) * (box.Right - box.Left);
    const auto channel = [&](double sum) {
        return uint8_t(mvDouble2Short(std::min(area != 0 ? sum / area : sum, 255.0)));
    };
    return {channel(sums[0]), channel(sums[1]), channel(sums[2]), channel(sums[3])};
}

int DistortFilterImage(MemHandle image, MemHandle mask, double intensity, int threads,
                       const FilterCalls& calls, int* err)
{
    *err = 0;
    if (intensity == 0)
        return 1;
    if (mvImageGetBitCountDirect(image) != 32)
        return 0;
    MemHandle copy = 0;
    if (!mvImageCopy(&copy, image, err))
        return 0;
    // Declared before the locks, and so destroyed after them: the copy is unlocked before it is
    // freed.
    const OwnedHandle ownedCopy(copy);
    const LockedImage lockedMask(mask);
    const LockedImage locked(image);
    const LockedImage source(copy);
    if (!lockedMask || !locked || !source)
        return Fail(err, MVERR_OUT_OF_MEMORY);
    if (lockedMask.BytesPerPixel() < 3)
        return Fail(err, MVERR_UNSUPPORTED);

    // Pixels beyond the mask are in no tile and stay as they are. The highest intensity, 50, gives
    // a strength of 500.
    DistortRun run = {locked,
                      source,
                      Relief(lockedMask),
                      intensity * 10,
                      MakeTiles(std::min(locked.Width(), lockedMask.Width()),
                                std::min(locked.Height(), lockedMask.Height())),
                      calls.Abort};
    FilterProgress progress(kDistortId, calls);
    progress.Begin(kTileCount);
    RunWorkers(run, std::clamp(threads, 1, kMostThreads), progress);
    // The workers have been joined, so both values are final, and a failed tile takes precedence
    // over a cancel. The answer is 1 even then, so the caller must look at err.
    if (run.IsStopped)
        *err = run.TileError != 0 ? run.TileError.load() : int(MVERR_ABORT);
    progress.End();
    return 1;
}

} // namespace movra
