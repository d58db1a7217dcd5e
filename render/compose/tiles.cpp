#include "render/compose/tiles.h"

#include "render/compose/blend.h"
#include "render/compose/fast/span_kernels.h"
#include "utility/feedback.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace movra {
namespace {

constexpr int kFrameGrid = 10;
constexpr int kStageGrid = 4;

using TileWork = std::function<void(const RenderTile&, const std::atomic<bool>& stop)>;

// Workers take the tiles in turn. The thread that waits for them shows what they have finished,
// and is the only one to ask whether the user wants to cancel.
class TileRun {
public:
    TileRun(std::span<const RenderTile> tiles, TileWork work)
        : tiles_(tiles), work_(std::move(work))
    {
        finished_.reserve(tiles.size());
    }
    TileRun(const TileRun&) = delete;
    TileRun& operator=(const TileRun&) = delete;
    ~TileRun() { stop_ = true; }

    bool Run(int threads, MemHandle image, CompositeView* view)
    {
        constexpr std::chrono::milliseconds kPollInterval(20);
        isWatched_ = view != nullptr;
        StartWorkers(threads);
        for (size_t shown = 0; shown < tiles_.size();) {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, kPollInterval, [&] { return HasNews(shown); });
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

private:
    void StartWorkers(int threads)
    {
        try {
            while (std::ssize(workers_) < std::min<ptrdiff_t>(threads, std::ssize(tiles_)))
                workers_.emplace_back([this] { cmRenderThreadProc(); });
        } catch (const std::system_error&) {
            // Fewer workers give the same picture.
            if (workers_.empty())
                throw std::bad_alloc();
        }
    }

    bool HasNews(size_t shown) const
    {
        return finished_.size() == tiles_.size() || (isWatched_ && finished_.size() > shown);
    }

    void cmRenderThreadProc()
    {
        for (size_t i = next_++; i < tiles_.size() && !stop_; i = next_++) {
            work_(tiles_[i], stop_);
            const std::lock_guard lock(mutex_);
            finished_.push_back(tiles_[i].Writable);
            if (HasNews(0))
                changed_.notify_one();
        }
    }

    std::span<const RenderTile> tiles_;
    TileWork work_;
    bool isWatched_ = false;
    std::atomic<size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<MvRect> finished_;      ///< Never moves, so what is in it can be read unlocked.
    std::vector<std::jthread> workers_; ///< Last, so that they are joined before the rest goes.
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

} // namespace

bool cmRenderTiles(std::span<const CompositeLayer> layers, const CompositeInfo& settings,
                   const LockedImage& image, CompositeView* view)
{
    std::vector<RenderTile> tiles;
    for (const MvRect& rect :
         CutIntoGrid(image.Bounds(), kFrameGrid, CoveredPart(image.Bounds(), layers))) {
        const auto first = std::ranges::find_if(layers, [&](const CompositeLayer& layer) {
            MvRect shared;
            return mvIntersectRect(&shared, &layer.Bounds, &rect);
        });
        if (first != layers.end())
            tiles.push_back({.Stack = {{first, layers.end()},
                                       Argb::Of(settings.BackColor),
                                       settings.IsDoubleEdgeSmoothing},
                             .Rect = rect,
                             .Writable = rect,
                             .PixelStep = settings.Resolution == RenderQuality::Lowest ? 2 : 1,
                             .Kernel = FrameKernel()});
    }
    const auto work = [&](const RenderTile& tile, const std::atomic<bool>& stop) {
        cmBlendTile(tile, image, stop);
    };
    return TileRun(tiles, work).Run(settings.ScoreThreads, image.Get()->Image, view);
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
