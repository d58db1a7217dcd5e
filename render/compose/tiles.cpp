#include "render/compose/tiles.h"

#include "render/compose/blend.h"
#include "render/compose/fast/span_kernels.h"
#include "render/compose/helper_threads.h"
#include "utility/feedback.h"
#include "utility/image/drawing.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace movra {
namespace {

constexpr int kFrameGrid = 10;
constexpr int kStageGrid = 4;
constexpr int kStripRows = 8;
constexpr int kBandRows = 32;

using TileWork = std::function<void(const RenderTile&, const std::atomic<bool>& stop)>;

// The calling thread and the helpers take the tiles in turn. The calling thread shows what has been
// finished between its tiles, and is the only one to ask whether the user wants to cancel.
class TileRun {
public:
    TileRun(std::span<const RenderTile> tiles, TileWork work)
        : tiles_(tiles), work_(std::move(work))
    {
        finished_.reserve(tiles.size());
        isDone_.resize(tiles.size());
    }

    /// The tiles that were not finished.
    std::vector<MvRect> Unfinished() const
    {
        std::vector<MvRect> rects;
        for (size_t i = 0; i < tiles_.size(); ++i) {
            if (!isDone_[i])
                rects.push_back(tiles_[i].Writable);
        }
        return rects;
    }

    /// False when the user has cancelled. No helper is at work when it returns.
    bool Run(int threads, MemHandle image, CompositeView* view)
    {
        isWatched_ = view != nullptr;
        const std::function<void()> help = [this] { cmRenderThreadProc(); };
        // A window painted while the helpers are held, during a frame, has threads of its own.
        std::optional<HelperThreads> own;
        HelperThreads::Lease lease;
        if (const auto count = int(std::min<ptrdiff_t>(threads - 1, std::ssize(tiles_) - 1));
            count > 0 && !(lease = HelperThreads::Shared().Hire(count, help)))
            lease = own.emplace().Hire(count, help);
        // However the calling thread stops, the helpers take no more tiles.
        try {
            if (TakeAndShow(image, view))
                return true;
        } catch (...) {
            stop_ = true;
            throw;
        }
        stop_ = true;
        return false;
    }

private:
    bool TakeAndShow(MemHandle image, CompositeView* view)
    {
        for (size_t shown = 0; shown < tiles_.size();) {
            if (!TakeTile())
                AwaitNews(shown);
            std::unique_lock lock(mutex_);
            const std::span news = std::span(finished_).subspan(shown);
            lock.unlock();
            for (const MvRect& rect : news) {
                if (view)
                    view->ShowTile(image, rect);
            }
            shown += news.size();
            if (mvAbort())
                return false;
        }
        return true;
    }

    bool HasNews(size_t finished, size_t shown) const
    {
        return finished == tiles_.size() || (isWatched_ && finished > shown);
    }

    // The last tiles are short, and are awaited awake for a while; then the wait asks whether to
    // cancel now and again.
    void AwaitNews(size_t shown)
    {
        constexpr std::chrono::milliseconds kPollInterval(20);
        HelperThreads::WaitAwake(
            [&] { return HasNews(finishedCount_.load(std::memory_order_acquire), shown); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPollInterval, [&] { return HasNews(finished_.size(), shown); });
    }

    // A helper's share: tiles in turn, until none is left or the frame stops.
    void cmRenderThreadProc()
    {
        while (TakeTile()) {
        }
    }

    // Composes the next tile that nobody has taken; false when there is none.
    bool TakeTile()
    {
        const size_t i = next_++;
        if (i >= tiles_.size() || stop_)
            return false;
        work_(tiles_[i], stop_);
        const std::lock_guard lock(mutex_);
        isDone_[i] = !stop_;
        finished_.push_back(tiles_[i].Writable);
        finishedCount_.store(finished_.size(), std::memory_order_release);
        if (HasNews(finished_.size(), 0))
            changed_.notify_one();
        return true;
    }

    std::span<const RenderTile> tiles_;
    TileWork work_;
    bool isWatched_ = false;
    std::atomic<size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<MvRect> finished_;          ///< Never moves, so what is in it can be read unlocked.
    std::atomic<size_t> finishedCount_ = 0; ///< Its size, for a look without the lock.
    std::vector<char> isDone_;              ///< Each tile's, once it is whole.
};

// The part of an area that lies in the box around all layers.
MvRect CoveredPart(const MvRect& area, std::span<const CompositeLayer> layers)
{
    MvRect covered = {};
    for (const CompositeLayer& layer : layers)
        mvUnionRect(&covered, &covered, &layer.Bounds);
    mvIntersectRect(&covered, &covered, &area);
    return covered;
}

// The cells of a grid over an area, row by row, as far as they are covered. The last row and column
// take what the division leaves over.
std::vector<MvRect> CutIntoGrid(const MvRect& area, int grid, const MvRect& covered)
{
    const auto edge = [grid](int from, int to, int index) {
        return index == grid ? to : from + (to - from) / grid * index;
    };
    std::vector<MvRect> cells;
    for (int y = 0; y < grid; ++y) {
        for (int x = 0; x < grid; ++x) {
            MvRect cell = {edge(area.Left, area.Right, x), edge(area.Top, area.Bottom, y),
                           edge(area.Left, area.Right, x + 1), edge(area.Top, area.Bottom, y + 1)};
            if (mvIntersectRect(&cell, &cell, &covered))
                cells.push_back(cell);
        }
    }
    return cells;
}

// Rows across the area, `height` each but the last, as far as they are covered.
std::vector<MvRect> CutIntoStrips(const MvRect& area, int height, const MvRect& covered)
{
    std::vector<MvRect> strips;
    for (int top = area.Top; top < area.Bottom; top += height) {
        MvRect strip = {area.Left, top, area.Right, std::min(top + height, area.Bottom)};
        if (mvIntersectRect(&strip, &strip, &covered))
            strips.push_back(strip);
    }
    return strips;
}

// With one pixel a value, the tiles' shape changes no pixel, and rows across the frame are
// cheapest: each span of a row is sampled afresh, layer by layer, and its first tries find the runs
// that the span before broke off, so longer spans take fewer. Layers moved by whole pixels also
// read their images as they lie in memory. The grid's squares stay for the larger pixels, whose
// tiles start where the grid's cells do.
std::vector<MvRect> CutFrame(const MvRect& area, std::span<const CompositeLayer> layers,
                             int pixelStep)
{
    const MvRect covered = CoveredPart(area, layers);
    if (pixelStep != 1)
        return CutIntoGrid(area, kFrameGrid, covered);
    if (std::ranges::all_of(layers, MovesByWholePixels))
        return CutIntoStrips(area, kStripRows, covered);
    return CutIntoStrips(area, std::max(1, (area.Bottom - area.Top) / kFrameGrid), covered);
}

// A cell is composed in bands of at most kBandRows, each a tile with the layers that meet the cell,
// so that the last tiles are short and the threads end together. A band of pixels `step` high
// starts where the cell's would.
std::vector<MvRect> CutIntoBands(const MvRect& cell, int step)
{
    const int height = cell.Bottom - cell.Top;
    const int count = (height + kBandRows - 1) / kBandRows;
    const int rows = ((height + count - 1) / count + step - 1) / step * step;
    std::vector<MvRect> bands;
    for (int top = cell.Top; top < cell.Bottom; top += rows)
        bands.push_back({cell.Left, top, cell.Right, std::min(top + rows, cell.Bottom)});
    return bands;
}

// The parts of an area outside a box within it.
std::array<MvRect, 4> Around(const MvRect& area, const MvRect& box)
{
    return {MvRect{area.Left, area.Top, area.Right, box.Top},
            {area.Left, box.Bottom, area.Right, area.Bottom},
            {area.Left, box.Top, box.Left, box.Bottom},
            {box.Right, box.Top, area.Right, box.Bottom}};
}

void FillRect(const LockedImage& image, const MvRect& rect, ColorRef color)
{
    if (rect.Left < rect.Right && rect.Top < rect.Bottom)
        mvImageBoxFill(image.Get()->Image, rect.Left, rect.Top, rect.Right - rect.Left,
                       rect.Bottom - rect.Top, color);
}

} // namespace

bool cmRenderTiles(std::span<const CompositeLayer> layers, const CompositeInfo& settings,
                   const LockedImage& image, CompositeView* view)
{
    const int pixelStep = settings.Resolution == RenderQuality::Lowest ? 2 : 1;
    const std::vector<MvRect> cells = CutFrame(image.Bounds(), layers, pixelStep);
    std::vector<RenderTile> tiles;
    // The tiles write every pixel of theirs; the rest shows the background.
    const MvRect covered = CoveredPart(image.Bounds(), layers);
    for (const MvRect& rect : cells) {
        const auto first = std::ranges::find_if(layers, [&](const CompositeLayer& layer) {
            MvRect shared;
            return mvIntersectRect(&shared, &layer.Bounds, &rect);
        });
        if (first == layers.end()) {
            FillRect(image, rect, settings.BackColor);
            continue;
        }
        const LayerStack stack = {
            {first, layers.end()}, Argb::Of(settings.BackColor), settings.IsDoubleEdgeSmoothing};
        for (const MvRect& band : CutIntoBands(rect, pixelStep))
            tiles.push_back({.Stack = stack,
                             .Rect = band,
                             .Writable = band,
                             .PixelStep = pixelStep,
                             .Kernel = FrameKernel()});
    }
    for (const MvRect& rect : Around(image.Bounds(), covered))
        FillRect(image, rect, settings.BackColor);
    const auto work = [&](const RenderTile& tile, const std::atomic<bool>& stop) {
        cmBlendTile(tile, image, stop);
    };
    TileRun run(tiles, work);
    if (run.Run(settings.ScoreThreads, image.Get()->Image, view))
        return true;
    for (const MvRect& rect : run.Unfinished())
        FillRect(image, rect, settings.BackColor);
    return false;
}

bool cmRenderStageTiles(std::span<const CompositeLayer> layers, const CompositeInfo& settings,
                        const LockedImage& image, const StageView& stage)
{
    MvRect area = {0, 0, stage.Width, stage.Height};
    mvOffsetRect(&area, -stage.Center.X, -stage.Center.Y);
    const MvRect covered = CoveredPart(area, layers);

    std::vector<RenderTile> tiles;
    for (const MvRect& rect : CutIntoGrid(area, kStageGrid, covered)) {
        // A square may reach past its tile's edge, but not into the pixels of the next tile.
        const MvPoint next = StagePixelOf(stage, {rect.Right, rect.Bottom});
        MvRect writable = image.Bounds();
        if (rect.Right < covered.Right)
            writable.Right = std::min(writable.Right, next.X);
        if (rect.Bottom < covered.Bottom)
            writable.Bottom = std::min(writable.Bottom, next.Y);
        tiles.push_back({.Stack = {layers, Argb::Of(stage.StageBackColor)},
                         .Rect = rect,
                         .Writable = writable,
                         .PixelStep = 4 - static_cast<int>(settings.StageResolution),
                         .Kernel = StageKernel()});
    }
    const auto work = [&](const RenderTile& tile, const std::atomic<bool>& stop) {
        cmBlendStageTile(tile, stage, image, stop);
    };
    return TileRun(tiles, work).Run(settings.StageThreads, 0, nullptr);
}

} // namespace movra
