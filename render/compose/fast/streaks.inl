// Motion streaks walked step by step, as the plain functions walk them. The points of a step's
// grid span less than a pixel each way, so they fall on at most two columns and two rows of the
// image: a step is those four pixels, each counted for the points on it. With AVX2 the streaks of
// eight pixels are walked side by side, one in each lane, so that every pixel's sums are still
// added up in the plain order; where a step's pixels all lie inside the image, the two of each row
// are loaded together, as they lie side by side.
//
// Built inside layer_runs.inl, for each instruction set.

/// The most pixels whose streaks are walked side by side.
constexpr int kStreakLanes = 8;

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
    /// Whether the prepared part has two columns and two rows, which a step's pixels may fill.
    bool HasPairs = Image.CropRect.Right - Image.CropRect.Left >= 2 &&
                    Image.CropRect.Bottom - Image.CropRect.Top >= 2;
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

// Lanes along one axis that StreakWalker::CanWalk finds near enough, in its operations.
__m256 IsNearWide(const float* start, const float* step, __m256 stepCount)
{
    const __m256 noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 reach = _mm256_mul_ps(
        stepCount, _mm256_add_ps(_mm256_and_ps(_mm256_load_ps(step), noSign), _mm256_set1_ps(1)));
    return _mm256_cmp_ps(_mm256_add_ps(_mm256_and_ps(_mm256_load_ps(start), noSign), reach),
                         _mm256_set1_ps(kWalkable), _CMP_LT_OQ);
}

// Bit i for lane i where StreakWalker::CanWalk would walk its streak, for a grid that can be.
unsigned CanWalkWide(const StreakLanes& lanes)
{
    const __m256 stepCount = _mm256_cvtepi32_ps(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.StepCount.data())));
    return unsigned(_mm256_movemask_ps(
        _mm256_and_ps(IsNearWide(lanes.StartX.data(), lanes.StepX.data(), stepCount),
                      IsNearWide(lanes.StartY.data(), lanes.StepY.data(), stepCount))));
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

// A step's sums in eight lanes, a channel in each vector.
struct WideSums {
    __m256i Alpha;
    __m256i Red;
    __m256i Green;
    __m256i Blue;
    __m256i Painted;
};

// The same, packed while they are added up: each lane holds two sums in its halves, alpha and
// green, red and blue. A grid of n x n points adds up to 64 x 255, which a half holds.
struct PackedSums {
    PackedSums() : AlphaGreen(_mm256_setzero_si256()), RedBlue(AlphaGreen), Painted(AlphaGreen) {}

    __m256i AlphaGreen;
    __m256i RedBlue;
    __m256i Painted;

    WideSums Unpacked() const
    {
        const __m256i low = _mm256_set1_epi32(0xFFFF);
        return {_mm256_and_si256(AlphaGreen, low), _mm256_and_si256(RedBlue, low),
                _mm256_srli_epi32(AlphaGreen, 16), _mm256_srli_epi32(RedBlue, 16), Painted};
    }
};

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

// The pixels at a column and a row of the lanes that are on; nothing outside the prepared part.
[[gnu::always_inline]] inline __m256i PixelsWide(const StreakGrid& grid, const WidePlaces& column,
                                                 const WidePlaces& row, __m256i isOn)
{
    const __m256i inside = _mm256_and_si256(isOn, _mm256_and_si256(column.IsInside, row.IsInside));
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), grid.Base,
                                       _mm256_add_epi32(column.Offset, row.Offset), inside, 1);
}

// Lanes whose pixel covers something.
__m256i IsPaintedWide(__m256i pixel)
{
    return _mm256_cmpgt_epi32(_mm256_and_si256(pixel, _mm256_set1_epi32(0xFF)),
                              _mm256_setzero_si256());
}

// Adds the pixels at a column and a row, each counted `weight` times (at most 64), in the lanes
// that are on. Pixels that cover nothing add nothing at all.
[[gnu::always_inline]] inline void AddWide(const StreakGrid& grid, const WidePlaces& column,
                                           const WidePlaces& row, __m256i weight, __m256i isOn,
                                           PackedSums& sums)
{
    const __m256i pixel = PixelsWide(grid, column, row, isOn);
    const __m256i isPainted = IsPaintedWide(pixel);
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

// A step's four weights in each lane: for its first and its next column, in its first row and in
// its next one.
struct WideWeights {
    __m256i First;
    __m256i Next;
    __m256i FirstBelow;
    __m256i NextBelow;
};

// Lanes whose index lies from `first` to `first + most`: its distance from the first, as an
// unsigned number, is at most `most`, which that of an index before the first is not.
__m256i IsFromWide(__m256i index, int first, int most)
{
    const __m256i from = _mm256_sub_epi32(index, _mm256_set1_epi32(first));
    return _mm256_cmpeq_epi32(_mm256_min_epu32(from, _mm256_set1_epi32(most)), from);
}

// The lanes whose two columns and two rows all lie in the prepared part.
__m256i ArePairsInside(const StreakGrid& grid, __m256i column, __m256i row)
{
    const MvRect& crop = grid.Image.CropRect;
    return _mm256_and_si256(IsFromWide(column, crop.Left, crop.Right - crop.Left - 2),
                            IsFromWide(row, crop.Top, crop.Bottom - crop.Top - 2));
}

// Adds a row's pairs of pixels, weighed, to the 16-bit sums of A, R, G and B that each lane holds
// in 64 bits, and the weights of those that are painted to their counts. Pairs and weights lie as
// a lane's first pixel, then its next. Pixels that cover nothing weigh nothing; in an image where
// every pixel covers something, the counts are left to the caller.
[[gnu::always_inline]] inline void AddPairs(__m256i pairs, __m256i weights, bool isPainted,
                                            __m256i& levels, __m256i& painted)
{
    __m256i weighs = weights;
    if (!isPainted) {
        weighs = _mm256_and_si256(weights, IsPaintedWide(pairs));
        painted = _mm256_add_epi32(painted, weighs);
    }
    // Each channel's two bytes side by side, and the two weights likewise.
    const __m256i bytes = _mm256_shuffle_epi8(
        pairs, _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2,
                                6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
    const __m256i times = _mm256_shuffle_epi8(
        weighs, _mm256_setr_epi8(0, 4, 0, 4, 0, 4, 0, 4, 8, 12, 8, 12, 8, 12, 8, 12, 0, 4, 0, 4, 0,
                                 4, 0, 4, 8, 12, 8, 12, 8, 12, 8, 12));
    levels = _mm256_add_epi16(levels, _mm256_maddubs_epi16(bytes, times));
}

// The sums of eight steps' grids whose columns and rows all lie in the prepared part: the two
// pixels of a row are side by side in memory, and are loaded together. Lanes 0, 1, 4 and 5 are
// loaded and added up in one half, 2, 3, 6 and 7 in the other.
[[gnu::always_inline]] inline WideSums PairsWide(const StreakGrid& grid, __m256i column,
                                                 __m256i row, const WideWeights& weights,
                                                 __m256i isOn)
{
    const MvRect& crop = grid.Image.CropRect;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rowBytes = _mm256_set1_epi32(grid.RowBytes);
    // Lanes that are off read the first pixels, which are there, and weigh them nothing.
    const __m256i offset = _mm256_and_si256(
        isOn, _mm256_add_epi32(
                  _mm256_mullo_epi32(_mm256_sub_epi32(row, _mm256_set1_epi32(crop.Top)), rowBytes),
                  _mm256_slli_epi32(_mm256_sub_epi32(column, _mm256_set1_epi32(crop.Left)), 2)));
    const auto* base = reinterpret_cast<const long long*>(grid.Base);
    __m256i levels[2] = {zero, zero};
    __m256i painted[2] = {zero, zero};
    const __m256i below = _mm256_add_epi32(offset, rowBytes);
    const bool isPainted = grid.IsPainted;
    AddPairs(_mm256_i64gather_epi64(base, _mm256_unpacklo_epi32(offset, zero), 1),
             _mm256_unpacklo_epi32(weights.First, weights.Next), isPainted, levels[0], painted[0]);
    AddPairs(_mm256_i64gather_epi64(base, _mm256_unpackhi_epi32(offset, zero), 1),
             _mm256_unpackhi_epi32(weights.First, weights.Next), isPainted, levels[1], painted[1]);
    AddPairs(_mm256_i64gather_epi64(base, _mm256_unpacklo_epi32(below, zero), 1),
             _mm256_unpacklo_epi32(weights.FirstBelow, weights.NextBelow), isPainted, levels[0],
             painted[0]);
    AddPairs(_mm256_i64gather_epi64(base, _mm256_unpackhi_epi32(below, zero), 1),
             _mm256_unpackhi_epi32(weights.FirstBelow, weights.NextBelow), isPainted, levels[1],
             painted[1]);
    // There, every point of a lane that is on is painted.
    const __m256i paintedCounts = isPainted
                                      ? _mm256_and_si256(isOn, _mm256_set1_epi32(grid.N * grid.N))
                                      : _mm256_hadd_epi32(painted[0], painted[1]);
    // Lanes 0 to 3 and 4 to 7 in order again, a channel in each vector.
    const __m256i across = _mm256_unpacklo_epi16(levels[0], levels[1]);
    const __m256i acrossNext = _mm256_unpackhi_epi16(levels[0], levels[1]);
    const __m256i alphaRed = _mm256_unpacklo_epi16(across, acrossNext);
    const __m256i greenBlue = _mm256_unpackhi_epi16(across, acrossNext);
    return {_mm256_unpacklo_epi16(alphaRed, zero), _mm256_unpackhi_epi16(alphaRed, zero),
            _mm256_unpacklo_epi16(greenBlue, zero), _mm256_unpackhi_epi16(greenBlue, zero),
            paintedCounts};
}

// The sums of eight steps' grids, each on two columns and two rows.
[[gnu::always_inline]] inline WideSums GridWide(const StreakGrid& grid, __m256 x, __m256 y,
                                                __m256i isOn)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i n = _mm256_set1_epi32(grid.N);
    const __m256i column = _mm256_cvttps_epi32(x);
    const __m256i row = _mm256_cvttps_epi32(y);
    const __m256i down = OnFirstWide(grid, y, row);
    const __m256i downNext = _mm256_sub_epi32(n, down);
    // Lanes that are off weigh nothing.
    const __m256i onFirst = OnFirstWide(grid, x, column);
    const __m256i across = _mm256_and_si256(onFirst, isOn);
    const __m256i acrossNext = _mm256_and_si256(_mm256_sub_epi32(n, onFirst), isOn);
    // The counts are below 2^8, so their products are those of their lower halves.
    const WideWeights weights = {
        _mm256_mullo_epi16(across, down), _mm256_mullo_epi16(acrossNext, down),
        _mm256_mullo_epi16(across, downNext), _mm256_mullo_epi16(acrossNext, downNext)};
    const CompositeLayer& layer = grid.Layer;
    const int width = grid.Image.FullWidth;
    const int height = grid.Image.FullHeight;
    const __m256i wrappedColumn = WrapWide(column, layer.TilesX, width);
    const __m256i wrappedRow = WrapWide(row, layer.TilesY, height);
    if (grid.HasPairs) {
        // The next column and row of one inside the last but one need no wrapping.
        const __m256i isOut =
            _mm256_andnot_si256(ArePairsInside(grid, wrappedColumn, wrappedRow), isOn);
        if (_mm256_testz_si256(isOut, isOut) != 0)
            return PairsWide(grid, wrappedColumn, wrappedRow, weights, isOn);
    }
    const WidePlaces columns[] = {
        ColumnsWide(grid, wrappedColumn),
        ColumnsWide(grid, WrapWide(_mm256_add_epi32(column, one), layer.TilesX, width))};
    const WidePlaces rows[] = {
        RowsWide(grid, wrappedRow),
        RowsWide(grid, WrapWide(_mm256_add_epi32(row, one), layer.TilesY, height))};
    PackedSums sums;
    AddWide(grid, columns[0], rows[0], weights.First, isOn, sums);
    AddWide(grid, columns[1], rows[0], weights.Next, isOn, sums);
    AddWide(grid, columns[0], rows[1], weights.FirstBelow, isOn, sums);
    AddWide(grid, columns[1], rows[1], weights.NextBelow, isOn, sums);
    return sums.Unpacked();
}

// The means along eight streaks: the first steps' grids, then single points, each step's sample
// added to the lane's sum in the plain order.
class WideWalk {
public:
    WideWalk(const StreakGrid& grid, const StreakLanes& lanes)
        : grid_(grid), x_(_mm256_load_ps(lanes.StartX.data())),
          y_(_mm256_load_ps(lanes.StartY.data())), backX_(_mm256_load_ps(lanes.StepX.data())),
          backY_(_mm256_load_ps(lanes.StepY.data())),
          counts_(_mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.StepCount.data())))
    {}

    void Walk(int most, StreakMeans& means)
    {
        const int gridSteps = grid_.N > 1 ? std::min(most, kSupersampledSteps) : 0;
        const __m256 cells = _mm256_set1_ps(float(grid_.N * grid_.N));
        int i = 0;
        for (; i < gridSteps; ++i) {
            const WideSums sums = GridWide(grid_, x_, y_, IsOn(i));
            // A step that shows nothing adds nothing: its lanes add zeros.
            const __m256i isPainted = _mm256_cmpgt_epi32(sums.Painted, _mm256_setzero_si256());
            const __m256 painted = _mm256_cvtepi32_ps(sums.Painted);
            const __m256 step[4] = {_mm256_div_ps(_mm256_cvtepi32_ps(sums.Alpha), cells),
                                    _mm256_div_ps(_mm256_cvtepi32_ps(sums.Red), painted),
                                    _mm256_div_ps(_mm256_cvtepi32_ps(sums.Green), painted),
                                    _mm256_div_ps(_mm256_cvtepi32_ps(sums.Blue), painted)};
            Add(step, isPainted);
        }
        // A point's sample is its pixel's, divided by one.
        for (; i < most; ++i) {
            const CompositeLayer& layer = grid_.Layer;
            const __m256i column =
                WrapWide(_mm256_cvttps_epi32(x_), layer.TilesX, grid_.Image.FullWidth);
            const __m256i row =
                WrapWide(_mm256_cvttps_epi32(y_), layer.TilesY, grid_.Image.FullHeight);
            const __m256i pixel =
                PixelsWide(grid_, ColumnsWide(grid_, column), RowsWide(grid_, row), IsOn(i));
            const __m256i isPainted = IsPaintedWide(pixel);
            const __m256 step[4] = {_mm256_cvtepi32_ps(LevelOf(pixel, 0, isPainted)),
                                    _mm256_cvtepi32_ps(LevelOf(pixel, 8, isPainted)),
                                    _mm256_cvtepi32_ps(LevelOf(pixel, 16, isPainted)),
                                    _mm256_cvtepi32_ps(LevelOf(pixel, 24, isPainted))};
            Add(step, isPainted);
        }
        // A lane that shows nothing has the sample of nothing.
        const __m256 painted = _mm256_cvtepi32_ps(paintedSteps_);
        const __m256 keep =
            _mm256_castsi256_ps(_mm256_cmpgt_epi32(paintedSteps_, _mm256_setzero_si256()));
        _mm256_store_ps(means.Levels[0].data(),
                        _mm256_and_ps(_mm256_div_ps(sum_[0], _mm256_cvtepi32_ps(counts_)), keep));
        for (size_t c = 1; c < means.Levels.size(); ++c)
            _mm256_store_ps(means.Levels[c].data(),
                            _mm256_and_ps(_mm256_div_ps(sum_[c], painted), keep));
    }

private:
    __m256i IsOn(int step) const { return _mm256_cmpgt_epi32(counts_, _mm256_set1_epi32(step)); }

    // Adds a step's sample in the lanes where it shows something, and steps back.
    [[gnu::always_inline]] void Add(const __m256 (&step)[4], __m256i isPainted)
    {
        const __m256 keep = _mm256_castsi256_ps(isPainted);
        for (size_t c = 0; c < 4; ++c)
            sum_[c] = _mm256_add_ps(sum_[c], _mm256_and_ps(step[c], keep));
        paintedSteps_ = _mm256_sub_epi32(paintedSteps_, isPainted);
        x_ = _mm256_sub_ps(x_, backX_);
        y_ = _mm256_sub_ps(y_, backY_);
    }

    const StreakGrid& grid_;
    __m256 x_;
    __m256 y_;
    __m256 backX_;
    __m256 backY_;
    __m256i counts_;
    __m256 sum_[4] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(),
                      _mm256_setzero_ps()};
    __m256i paintedSteps_ = _mm256_setzero_si256();
};

void WalkStreaksWide(const StreakGrid& grid, const StreakLanes& lanes, StreakMeans& means)
{
    WideWalk(grid, lanes).Walk(*std::ranges::max_element(lanes.StepCount), means);
}
#endif
