// Motion streaks walked step by step, as the plain functions walk them. The points of a step's
// grid span less than a pixel each way, so they fall on at most two columns and two rows of the
// image: a step is those four pixels, each counted for the points on it. With AVX2 the streaks of
// eight pixels are walked side by side (wide_streaks.inl).
//
// Built inside layer_runs.inl, for each instruction set.

/// The most pixels whose streaks are walked side by side.
constexpr int kStreakLanes = 8;

/// The most batches of them whose streaks are made at once.
constexpr int kStreakBatches = 4;

/// How far from 0 a streak may reach to be walked.
constexpr float kWalkable = 0x1p22F;

/// What the walks need of a layer: its image, and its grid's offsets, added up as the plain grid
/// adds them.
struct StreakGrid {
    static constexpr int kMostSamples = AxisRuns::kMost;

    explicit StreakGrid(const CompositeLayer& layer)
        : Layer(layer), Image(*layer.Image), N(layer.Samples), IsWalkable(N <= kMostSamples),
          Base(reinterpret_cast<const int*>(Image.Lock.Row(0))),
          RowBytes(Image.Lock.Height() > 1 ? int(Image.Lock.Row(1) - Image.Lock.Row(0)) : 0)
    {
        const float step = 1.0F / float(N);
        float offset = 0;
        for (int i = 0; i < N && IsWalkable; ++i, offset += step)
            Offsets[size_t(i)] = offset;
    }

    const CompositeLayer& Layer;
    const LayerImage& Image;
    int N;
    bool IsWalkable;
    const int* Base; ///< The pixels as whole numbers, A in the lowest byte.
    int RowBytes;
    /// Whether every pixel of the prepared part covers something.
    bool IsPainted = Image.Runs.IsPainted();
    /// Whether every pixel of the prepared part is opaque, as an opaque background's are.
    bool IsOpaque = Image.Runs.IsOpaque();
    /// Whether the prepared part has two columns and two rows, which a step's pixels may fill.
    bool HasPairs = Image.CropRect.Right - Image.CropRect.Left >= 2 &&
                    Image.CropRect.Bottom - Image.CropRect.Top >= 2;
    /// Divides a grid's sums by the count of its points.
    SplitReciprocal PerCell = SplitReciprocal::Of(N * N);
    std::array<float, kMostSamples> Offsets = {};
};

/// How many batches of streaks a layer walks before it tries a stretch of one cover again. Each
/// thread keeps that from span to span, as the rows of a tile meet much the same art.
int& StreakWait(const CompositeLayer& layer)
{
    struct Wait {
        const CompositeLayer* Layer = nullptr;
        int Batches = 1;
    };
    thread_local std::array<Wait, kMaxLayers> waits;
    Wait& wait = waits[unsigned(layer.LayerIndex) % waits.size()];
    if (wait.Layer != &layer)
        wait = {&layer, 1};
    return wait.Batches;
}

/// The streaks of up to kStreakLanes output pixels, one in each lane. A lane without a streak
/// takes no steps.
struct StreakLanes {
    MotionStreak operator[](size_t i) const
    {
        return {{StartX[i], StartY[i]}, {StepX[i], StepY[i]}, StepCount[i]};
    }

    void Set(size_t i, const MotionStreak& streak)
    {
        StartX[i] = streak.Start.X;
        StartY[i] = streak.Start.Y;
        StepX[i] = streak.Step.X;
        StepY[i] = streak.Step.Y;
        StepCount[i] = streak.StepCount;
    }

    alignas(32) std::array<float, kStreakLanes> StartX;
    alignas(32) std::array<float, kStreakLanes> StartY;
    alignas(32) std::array<float, kStreakLanes> StepX;
    alignas(32) std::array<float, kStreakLanes> StepY;
    alignas(32) std::array<int, kStreakLanes> StepCount;
};

/// The means along them, A, R, G and B of each lane, and the lanes whose streaks were walked.
struct StreakMeans {
    LayerSample operator[](size_t i) const
    {
        return {Levels[0][i], Levels[1][i], Levels[2][i], Levels[3][i]};
    }

    void Set(size_t i, const LayerSample& mean)
    {
        Levels[0][i] = mean.A;
        Levels[1][i] = mean.R;
        Levels[2][i] = mean.G;
        Levels[3][i] = mean.B;
    }

    /// Bit i for each lane i after the first whose mean is that of the lane before, as IsSame
    /// compares them.
    unsigned AsBefore() const
    {
#ifdef MOVRA_SPAN_WIDE
        const __m256i before = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
        __m256 isSame = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        for (const auto& levels : Levels) {
            const __m256 level = _mm256_load_ps(levels.data());
            isSame = _mm256_and_ps(
                isSame, _mm256_cmp_ps(level, _mm256_permutevar8x32_ps(level, before), _CMP_EQ_OQ));
        }
        return unsigned(_mm256_movemask_ps(isSame)) & ~1U;
#else
        unsigned same = 0;
        for (size_t i = 1; i < kStreakLanes; ++i)
            same |= unsigned(IsSame((*this)[i], (*this)[i - 1])) << i;
        return same;
#endif
    }

    alignas(32) std::array<std::array<float, kStreakLanes>, 4> Levels;
    unsigned IsWalked; ///< Bit i for lane i.
};

#ifdef MOVRA_SPAN_WIDE
void MakeStreaksWide(const CompositeLayer& layer, __m256i x, float y, int count,
                     StreakLanes& lanes);
unsigned CanWalkWide(const StreakLanes& lanes);
void WalkStreaksWide(const StreakGrid& grid, const StreakLanes& lanes, StreakMeans& means);
#endif

/// Walks the streaks of a layer.
class StreakWalker {
public:
    explicit StreakWalker(const CompositeLayer& layer) : grid_(layer) {}

    /// The streaks of `count` output pixels of a row, at most kStreakLanes, from `x` on by
    /// `step`.
    void MakeLanes(int x, int step, float y, int count, StreakLanes& lanes) const
    {
#ifdef MOVRA_SPAN_WIDE
        const __m256i pixelX = _mm256_add_epi32(
            _mm256_set1_epi32(x),
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step)));
        MakeStreaksWide(grid_.Layer, pixelX, y, count, lanes);
#else
        for (size_t i = 0; i < kStreakLanes; ++i) {
            lanes.Set(i, int(i) < count
                             ? cmMakeMotionStreak(grid_.Layer, {float(x + int(i) * step), y})
                             : MotionStreak{{}, {}, 0});
        }
#endif
    }

    /// The means along the first `count` streaks of `lanes`, for those that can be walked here.
    void Walk(const StreakLanes& lanes, int count, StreakMeans& means) const
    {
#ifdef MOVRA_SPAN_WIDE
        const unsigned all = (1U << unsigned(count)) - 1;
        means.IsWalked = grid_.IsWalkable ? CanWalkWide(lanes) & all : 0;
        if (means.IsWalked == all)
            return WalkStreaksWide(grid_, lanes, means);
#else
        means.IsWalked = 0;
        for (size_t i = 0; i < size_t(count); ++i)
            means.IsWalked |= unsigned(CanWalk(lanes[i])) << i;
#endif
        for (size_t i = 0; i < size_t(count); ++i) {
            if ((means.IsWalked >> i & 1) != 0)
                means.Set(i, Walk(lanes[i]));
        }
    }

private:
    // Whether every point of the streak lies where a float's whole part is exact and a step moves
    // it by less than a pixel more than it says: each step back may round by a quarter of a pixel
    // at most there.
    bool CanWalk(const MotionStreak& streak) const
    {
        const auto isNear = [&](float start, float step) {
            return std::abs(start) + float(streak.StepCount) * (std::abs(step) + 1) < kWalkable;
        };
        return grid_.IsWalkable && isNear(streak.Start.X, streak.Step.X) &&
               isNear(streak.Start.Y, streak.Step.Y);
    }

    // The mean along a streak that CanWalk. Where every step falls on one colour, each step's
    // sample is that colour's, as equal levels divide, and so is their mean.
    LayerSample Walk(const MotionStreak& streak) const
    {
        if (const std::optional<Argb> colour = ColourOf(streak))
            return colour->A > 0 ? ToSample(*colour) : LayerSample{};
        PointF at = streak.Start;
        SampleSum sum;
        for (int i = 0; i < streak.StepCount; ++i) {
            if (i < kSupersampledSteps && grid_.N > 1)
                sum.Add(GridAt(at).Mean(grid_.N * grid_.N));
            else
                sum.Add(ToSample(PixelAt(int(at.X), int(at.Y))));
            at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
        }
        return sum.Mean(streak.StepCount);
    }

    // The colour of every pixel that the streak's steps fall on, if they have one: the two
    // columns and two rows of each grid, and the pixel of each single point. Most streaks that
    // have none show it at their first steps.
    std::optional<Argb> ColourOf(const MotionStreak& streak) const
    {
        PointF at = streak.Start;
        const Argb colour = PixelAt(int(at.X), int(at.Y));
        for (int i = 0; i < streak.StepCount; ++i) {
            const int reach = i < kSupersampledSteps && grid_.N > 1 ? 1 : 0;
            for (int down = 0; down <= reach; ++down) {
                for (int across = 0; across <= reach; ++across) {
                    if (PixelAt(int(at.X) + across, int(at.Y) + down) != colour)
                        return std::nullopt;
                }
            }
            at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
        }
        return colour;
    }

    // Where the grid's offsets from `start` fall along an axis: on `First` for the first `On` of
    // them, and on the next index for the rest.
    struct AxisSplit {
        int First;
        int On;
    };

    AxisSplit SplitAt(float start) const
    {
        const int first = int(start);
        const float step = 1.0F / float(grid_.N);
        float offset = step;
        int on = 1;
        for (; on < grid_.N; ++on, offset += step) {
            if (int(start + offset) != first)
                break;
        }
        return {first, on};
    }

    Argb PixelAt(int x, int y) const
    {
        if (grid_.Layer.TilesX)
            x = (x % grid_.Image.FullWidth + grid_.Image.FullWidth) % grid_.Image.FullWidth;
        if (grid_.Layer.TilesY)
            y = (y % grid_.Image.FullHeight + grid_.Image.FullHeight) % grid_.Image.FullHeight;
        const MvRect& crop = grid_.Image.CropRect;
        if (x < crop.Left || x >= crop.Right || y < crop.Top || y >= crop.Bottom)
            return Argb::Of(MV_PIXEL_EMPTY);
        return grid_.Image.Lock.ArgbRow(y - crop.Top)[size_t(x - crop.Left)];
    }

    GridSums GridAt(PointF corner) const
    {
        const AxisSplit columns = SplitAt(corner.X);
        const AxisSplit rows = SplitAt(corner.Y);
        const std::array<std::pair<int, int>, 2> xs = {
            {{columns.First, columns.On}, {columns.First + 1, grid_.N - columns.On}}};
        const std::array<std::pair<int, int>, 2> ys = {
            {{rows.First, rows.On}, {rows.First + 1, grid_.N - rows.On}}};
        GridSums sums;
        for (const auto& [y, down] : ys) {
            for (const auto& [x, across] : xs) {
                if (down > 0 && across > 0)
                    sums.Add(PixelAt(x, y), down * across);
            }
        }
        return sums;
    }

    StreakGrid grid_;
};

#ifdef MOVRA_SPAN_WIDE
#include "render/compose/fast/wide_streaks.inl"
#endif
