// Motion streaks walked step by step, as the plain functions walk them. The points of a step's
// grid span less than a pixel each way, so they fall on at most two columns and two rows of the
// image: a step is those four pixels, each counted for the points on it. With AVX2 the streaks of
// eight pixels are walked side by side, one in each lane, so that every pixel's sums are still
// added up in the plain order.
//
// Built inside layer_runs.inl, for each instruction set.

/// The most pixels whose streaks are walked side by side.
constexpr int kStreakLanes = 8;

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
    std::array<float, kMostSamples> Offsets = {};
};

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

    alignas(32) std::array<std::array<float, kStreakLanes>, 4> Levels;
    unsigned IsWalked; ///< Bit i for lane i.
};

#ifdef MOVRA_SPAN_WIDE
void MakeStreaksWide(const CompositeLayer& layer, __m256i x, float y, int count,
                     StreakLanes& lanes);
void WalkStreaksWide(const StreakGrid& grid, const StreakLanes& lanes, StreakMeans& means);
#endif

/// Walks the streaks of a layer.
class StreakWalker {
public:
    explicit StreakWalker(const CompositeLayer& layer) : grid_(layer) {}

    /// The means along the streaks of `count` output pixels of a row, at most kStreakLanes, from
    /// `x` on by `step`, for those whose streaks can be walked here.
    void WalkPixels(int x, int step, float y, int count, StreakMeans& means) const
    {
        StreakLanes lanes;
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
        means.IsWalked = 0;
        for (size_t i = 0; i < size_t(count); ++i)
            means.IsWalked |= unsigned(CanWalk(lanes[i])) << i;
#ifdef MOVRA_SPAN_WIDE
        if (means.IsWalked == (1U << unsigned(count)) - 1)
            return WalkStreaksWide(grid_, lanes, means);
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
        constexpr float kExact = 0x1p22F;
        const auto isNear = [&](float start, float step) {
            return std::abs(start) + float(streak.StepCount) * (std::abs(step) + 1) < kExact;
        };
        return grid_.IsWalkable && isNear(streak.Start.X, streak.Step.X) &&
               isNear(streak.Start.Y, streak.Step.Y);
    }

    // The mean along a streak that CanWalk.
    LayerSample Walk(const MotionStreak& streak) const
    {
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
__m256 MapWide(const AffineMatrix& m, __m256 x, __m256 y, int row)
{
    return _mm256_add_ps(
        _mm256_add_ps(Times(m[size_t(row) * 3], x), Times(m[size_t(row) * 3 + 1], y)),
        _mm256_set1_ps(m[size_t(row) * 3 + 2]));
}

// The number of steps of four streaks, from their lengths in strides. It is rounded half away
// from zero, which for 1 or more is the whole part of the number plus a half; that sum is exact
// in a double, as the length has a float's digits.
__m128i StepCountOf(__m128 strides)
{
    return _mm256_cvttpd_epi32(
        _mm256_floor_pd(_mm256_add_pd(_mm256_cvtps_pd(strides), _mm256_set1_pd(1.5))));
}

// The streaks of eight output pixels of a row, in the operations of cmMakeMotionStreak. Those
// that are not finite are no streaks to walk; they are the plain function's.
void MakeStreaksWide(const CompositeLayer& layer, __m256i x, float y, int count, StreakLanes& lanes)
{
    constexpr float kLongStreak = 10;
    const __m256 pixelX = _mm256_cvtepi32_ps(x);
    const __m256 pixelY = _mm256_set1_ps(y);
    const __m256 atX = MapWide(layer.Inverse, pixelX, pixelY, 0);
    const __m256 atY = MapWide(layer.Inverse, pixelX, pixelY, 1);
    const __m256 share = _mm256_set1_ps(float(layer.MotionBlur * 0.01));
    const __m256 streakX =
        _mm256_mul_ps(_mm256_sub_ps(MapWide(layer.BlurMatrix, atX, atY, 0), atX), share);
    const __m256 streakY =
        _mm256_mul_ps(_mm256_sub_ps(MapWide(layer.BlurMatrix, atX, atY, 1), atY), share);
    const __m256 length = _mm256_sqrt_ps(
        _mm256_add_ps(_mm256_mul_ps(streakX, streakX), _mm256_mul_ps(streakY, streakY)));
    const __m256 stride =
        _mm256_blendv_ps(_mm256_set1_ps(0.5F), _mm256_set1_ps(1),
                         _mm256_cmp_ps(length, _mm256_set1_ps(kLongStreak), _CMP_GE_OQ));
    const __m256 isLong = _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 stepX =
        _mm256_and_ps(_mm256_mul_ps(_mm256_div_ps(streakX, length), stride), isLong);
    const __m256 stepY =
        _mm256_and_ps(_mm256_mul_ps(_mm256_div_ps(streakY, length), stride), isLong);
    const __m256 steps =
        _mm256_min_ps(_mm256_div_ps(length, stride), _mm256_set1_ps(float(kMaxStreakSteps)));
    const __m256i isLane =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i stepCount = _mm256_and_si256(
        isLane, _mm256_min_epi32(_mm256_set_m128i(StepCountOf(_mm256_extractf128_ps(steps, 1)),
                                                  StepCountOf(_mm256_castps256_ps128(steps))),
                                 _mm256_set1_epi32(kMaxStreakSteps)));
    _mm256_store_ps(lanes.StartX.data(), atX);
    _mm256_store_ps(lanes.StartY.data(), atY);
    _mm256_store_ps(lanes.StepX.data(), stepX);
    _mm256_store_ps(lanes.StepY.data(), stepY);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes.StepCount.data()), stepCount);
}

// Whole numbers below 2^23 in size, wrapped into [0, period): the quotient of the floats may be
// one off, which the remainder shows.
[[gnu::always_inline]] inline __m256i WrapWide(__m256i index, bool isTiled, int period)
{
    if (!isTiled)
        return index;
    const __m256i whole = _mm256_set1_epi32(period);
    const __m256 quotient =
        _mm256_floor_ps(_mm256_div_ps(_mm256_cvtepi32_ps(index), _mm256_set1_ps(float(period))));
    __m256i rest =
        _mm256_sub_epi32(index, _mm256_mullo_epi32(_mm256_cvttps_epi32(quotient), whole));
    rest = _mm256_add_epi32(
        rest, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), rest), whole));
    return _mm256_sub_epi32(rest, _mm256_andnot_si256(_mm256_cmpgt_epi32(whole, rest), whole));
}

// A step's sums in eight lanes: each lane holds two sums in its halves, alpha and green, red and
// blue. A grid of n x n points adds up to 64 x 255, which a half holds.
struct WideSums {
    __m256i AlphaGreen;
    __m256i RedBlue;
    __m256i Painted;
};

WideSums NoWideSums()
{
    const __m256i zero = _mm256_setzero_si256();
    return {zero, zero, zero};
}

// Where the lanes' pixels lie, and which of them are in the prepared part: columns and rows are
// found apart, and make a pixel's place by one addition.
struct WidePlaces {
    __m256i Offset;
    __m256i IsInside;
};

WidePlaces ColumnsWide(const StreakGrid& grid, __m256i column)
{
    const MvRect& crop = grid.Image.CropRect;
    return {_mm256_slli_epi32(_mm256_sub_epi32(column, _mm256_set1_epi32(crop.Left)), 2),
            IsWithin(column, crop.Left, crop.Right)};
}

WidePlaces RowsWide(const StreakGrid& grid, __m256i row)
{
    const MvRect& crop = grid.Image.CropRect;
    return {_mm256_mullo_epi32(_mm256_sub_epi32(row, _mm256_set1_epi32(crop.Top)),
                               _mm256_set1_epi32(grid.RowBytes)),
            IsWithin(row, crop.Top, crop.Bottom)};
}

// Adds the pixels at a column and a row, each counted `weight` times (at most 64), in the lanes
// that are on. Pixels that cover nothing add nothing at all.
[[gnu::always_inline]] inline void AddWide(const StreakGrid& grid, const WidePlaces& column,
                                           const WidePlaces& row, __m256i weight, __m256i isOn,
                                           WideSums& sums)
{
    const __m256i inside = _mm256_and_si256(isOn, _mm256_and_si256(column.IsInside, row.IsInside));
    const __m256i pixel = _mm256_mask_i32gather_epi32(
        _mm256_setzero_si256(), grid.Base, _mm256_add_epi32(column.Offset, row.Offset), inside, 1);
    const __m256i isPainted = _mm256_cmpgt_epi32(_mm256_and_si256(pixel, _mm256_set1_epi32(0xFF)),
                                                 _mm256_setzero_si256());
    const __m256i painted = _mm256_and_si256(pixel, isPainted);
    const __m256i bytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i both = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
    sums.AlphaGreen = _mm256_add_epi16(sums.AlphaGreen,
                                       _mm256_mullo_epi16(_mm256_and_si256(painted, bytes), both));
    sums.RedBlue = _mm256_add_epi16(
        sums.RedBlue,
        _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(painted, 8), bytes), both));
    sums.Painted = _mm256_add_epi32(sums.Painted, _mm256_and_si256(isPainted, weight));
}

// How many of the grid's offsets from `start` fall on the index `first`.
[[gnu::always_inline]] inline __m256i OnFirstWide(const StreakGrid& grid, __m256 start,
                                                  __m256i first)
{
    __m256i on = _mm256_set1_epi32(1);
    for (int i = 1; i < grid.N; ++i) {
        const __m256 point = _mm256_add_ps(start, _mm256_set1_ps(grid.Offsets[size_t(i)]));
        on = _mm256_sub_epi32(on, _mm256_cmpeq_epi32(_mm256_cvttps_epi32(point), first));
    }
    return on;
}

// The sums of eight steps' grids, each on two columns and two rows.
[[gnu::always_inline]] inline WideSums GridWide(const StreakGrid& grid, __m256 x, __m256 y,
                                                __m256i isOn)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i n = _mm256_set1_epi32(grid.N);
    const __m256i column = _mm256_cvttps_epi32(x);
    const __m256i row = _mm256_cvttps_epi32(y);
    const __m256i across = OnFirstWide(grid, x, column);
    const __m256i down = OnFirstWide(grid, y, row);
    const __m256i acrossNext = _mm256_sub_epi32(n, across);
    const __m256i downNext = _mm256_sub_epi32(n, down);
    const CompositeLayer& layer = grid.Layer;
    const int width = grid.Image.FullWidth;
    const int height = grid.Image.FullHeight;
    const WidePlaces columns[] = {
        ColumnsWide(grid, WrapWide(column, layer.TilesX, width)),
        ColumnsWide(grid, WrapWide(_mm256_add_epi32(column, one), layer.TilesX, width))};
    const WidePlaces rows[] = {
        RowsWide(grid, WrapWide(row, layer.TilesY, height)),
        RowsWide(grid, WrapWide(_mm256_add_epi32(row, one), layer.TilesY, height))};
    // The counts are below 2^8, so their products are those of their lower halves.
    WideSums sums = NoWideSums();
    AddWide(grid, columns[0], rows[0], _mm256_mullo_epi16(across, down), isOn, sums);
    AddWide(grid, columns[1], rows[0], _mm256_mullo_epi16(acrossNext, down), isOn, sums);
    AddWide(grid, columns[0], rows[1], _mm256_mullo_epi16(across, downNext), isOn, sums);
    AddWide(grid, columns[1], rows[1], _mm256_mullo_epi16(acrossNext, downNext), isOn, sums);
    return sums;
}

void WalkStreaksWide(const StreakGrid& grid, const StreakLanes& lanes, StreakMeans& means)
{
    __m256 x = _mm256_load_ps(lanes.StartX.data());
    __m256 y = _mm256_load_ps(lanes.StartY.data());
    const __m256 backX = _mm256_load_ps(lanes.StepX.data());
    const __m256 backY = _mm256_load_ps(lanes.StepY.data());
    const __m256i counts =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.StepCount.data()));
    const int most = *std::ranges::max_element(lanes.StepCount);
    const __m256 cellCount = _mm256_set1_ps(float(grid.N * grid.N));
    __m256 sum[4] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(),
                     _mm256_setzero_ps()};
    __m256i paintedSteps = _mm256_setzero_si256();
    for (int i = 0; i < most; ++i) {
        const __m256i isOn = _mm256_cmpgt_epi32(counts, _mm256_set1_epi32(i));
        WideSums sums = NoWideSums();
        __m256 cells = _mm256_set1_ps(1);
        if (i < kSupersampledSteps && grid.N > 1) {
            sums = GridWide(grid, x, y, isOn);
            cells = cellCount;
        } else {
            const CompositeLayer& layer = grid.Layer;
            const __m256i column =
                WrapWide(_mm256_cvttps_epi32(x), layer.TilesX, grid.Image.FullWidth);
            const __m256i row =
                WrapWide(_mm256_cvttps_epi32(y), layer.TilesY, grid.Image.FullHeight);
            AddWide(grid, ColumnsWide(grid, column), RowsWide(grid, row), _mm256_set1_epi32(1),
                    isOn, sums);
        }
        // A step that shows nothing adds nothing: its lanes add zeros.
        const __m256i isPainted = _mm256_cmpgt_epi32(sums.Painted, _mm256_setzero_si256());
        const __m256 keep = _mm256_castsi256_ps(isPainted);
        const __m256 painted = _mm256_cvtepi32_ps(sums.Painted);
        const __m256i low = _mm256_set1_epi32(0xFFFF);
        const __m256 step[4] = {
            _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_and_si256(sums.AlphaGreen, low)), cells),
            _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_and_si256(sums.RedBlue, low)), painted),
            _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(sums.AlphaGreen, 16)), painted),
            _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(sums.RedBlue, 16)), painted)};
        for (size_t c = 0; c < 4; ++c)
            sum[c] = _mm256_add_ps(sum[c], _mm256_and_ps(step[c], keep));
        paintedSteps = _mm256_sub_epi32(paintedSteps, isPainted);
        x = _mm256_sub_ps(x, backX);
        y = _mm256_sub_ps(y, backY);
    }
    // A lane that shows nothing has the sample of nothing.
    const __m256 painted = _mm256_cvtepi32_ps(paintedSteps);
    const __m256 keep =
        _mm256_castsi256_ps(_mm256_cmpgt_epi32(paintedSteps, _mm256_setzero_si256()));
    _mm256_store_ps(means.Levels[0].data(),
                    _mm256_and_ps(_mm256_div_ps(sum[0], _mm256_cvtepi32_ps(counts)), keep));
    for (size_t c = 1; c < means.Levels.size(); ++c)
        _mm256_store_ps(means.Levels[c].data(),
                        _mm256_and_ps(_mm256_div_ps(sum[c], painted), keep));
}
#endif
