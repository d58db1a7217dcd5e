// The streaks of eight output pixels walked side by side with AVX2, one in each lane, so that
// each pixel's sums are still added up in the plain order; their setup is the plain one's, eight
// at a time. The number of a layer's samples is known to the compiler, which unrolls the loops
// over a grid's offsets.
//
// Built inside streaks.inl, for AVX2.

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
    const __m256 isLongStreak = _mm256_cmp_ps(length, _mm256_set1_ps(kLongStreak), _CMP_GE_OQ);
    const __m256 stride = _mm256_blendv_ps(_mm256_set1_ps(0.5F), _mm256_set1_ps(1), isLongStreak);
    // A division by a stride of 1 or a half is a product by 1 or 2, which is exact as well.
    const __m256 perStride = _mm256_blendv_ps(_mm256_set1_ps(2), _mm256_set1_ps(1), isLongStreak);
    const __m256 isLong = _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 stepX =
        _mm256_and_ps(_mm256_mul_ps(_mm256_div_ps(streakX, length), stride), isLong);
    const __m256 stepY =
        _mm256_and_ps(_mm256_mul_ps(_mm256_div_ps(streakY, length), stride), isLong);
    const __m256 steps =
        _mm256_min_ps(_mm256_mul_ps(length, perStride), _mm256_set1_ps(float(kMaxStreakSteps)));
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

// Quotients by one count in eight lanes, as SplitReciprocal takes them.
class WideQuotient {
public:
    explicit WideQuotient(const SplitReciprocal& split)
        : high_(_mm256_set1_ps(split.High)), low_(_mm256_set1_ps(split.Low))
    {}

    __m256 Of(__m256 sums) const
    {
        return _mm256_add_ps(_mm256_mul_ps(sums, high_), _mm256_mul_ps(sums, low_));
    }

private:
    __m256 high_;
    __m256 low_;
};

#include "render/compose/fast/wide_steps.inl"

// The means along eight streaks of a layer of N x N samples: the first steps' grids, then single
// points, each step's sample added to the lane's sum in the plain order.
template <int N>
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
        __m256i colour;
        bool isOpaque = false;
        Steps steps;
        if (!IsInside(most))
            steps = WalkAnywhere(most);
        else if (IsOneColour(most, colour))
            return TakeColour(colour, means);
        else if ((isOpaque = grid_.IsOpaque))
            steps = WalkInside<kOpaque>(most);
        else if (grid_.IsPainted)
            steps = WalkInside<kPainted>(most);
        else
            steps = WalkInside<kInPart>(most);
        // A lane that shows nothing has the sample of nothing.
        const __m256 painted = _mm256_cvtepi32_ps(steps.Painted);
        const __m256 keep =
            _mm256_castsi256_ps(_mm256_cmpgt_epi32(steps.Painted, _mm256_setzero_si256()));
        // Where every pixel is opaque, each step adds a full alpha, and their mean is full.
        const __m256 alpha = isOpaque ? _mm256_set1_ps(float(blending::kFull))
                                      : _mm256_div_ps(steps.Sum[0], _mm256_cvtepi32_ps(counts_));
        _mm256_store_ps(means.Levels[0].data(), _mm256_and_ps(alpha, keep));
        for (size_t c = 1; c < means.Levels.size(); ++c)
            _mm256_store_ps(means.Levels[c].data(),
                            _mm256_and_ps(_mm256_div_ps(steps.Sum[c], painted), keep));
    }

private:
    // How much of a layer's image covers something: all of it opaque, all of it painted, or
    // only in part. Where every pixel is painted, every step of a lane is, and the count of its
    // painted steps is that of its steps.
    enum Cover { kOpaque, kPainted, kInPart };

    // What a walk changes from step to step: where the lanes' steps are, the sums of their
    // samples and the count of their painted steps. It is kept apart from the rest, in a local
    // that no pointer reaches, so that the loads of pixels, which may alias anything, do not make
    // the compiler store it and load it again at every step.
    struct Steps {
        __m256 X;
        __m256 Y;
        __m256 Sum[4];
        __m256i Painted;
    };

    // The steps before the first: at the lanes' starts, with nothing added.
    Steps Start() const
    {
        const __m256 zero = _mm256_setzero_ps();
        return {x_, y_, {zero, zero, zero, zero}, _mm256_setzero_si256()};
    }

    static constexpr int GridSteps(int most)
    {
        return N > 1 ? std::min(most, kSupersampledSteps) : 0;
    }

    // Whether the first `most` steps of every lane, those that have ended walking on, fall on
    // two columns and two rows inside the prepared part, or along a tiled axis inside one tile of
    // it, which is that of the first lane's first step; where that tile's first pixel lies is
    // kept. Each step takes the same off a coordinate, and rounding keeps the order, so the
    // points run from the first to the last. The last is found by one product, which differs
    // from the last step's point by the rounding of each step and of its own two operations, at
    // most half a unit in the last place of the largest coordinate each: both ends of that margin
    // must lie inside.
    bool IsInside(int most)
    {
        const CompositeLayer& layer = grid_.Layer;
        if (!grid_.HasPairs)
            return false;
        const __m256 noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
        const auto size = [&](__m256 a, __m256 b) {
            return _mm256_max_ps(_mm256_and_ps(a, noSign), _mm256_and_ps(b, noSign));
        };
        const __m256 back = _mm256_set1_ps(float(most - 1));
        const __m256 x = _mm256_sub_ps(x_, _mm256_mul_ps(back, backX_));
        const __m256 y = _mm256_sub_ps(y_, _mm256_mul_ps(back, backY_));
        const __m256 largest = _mm256_add_ps(
            _mm256_add_ps(_mm256_max_ps(size(x_, y_), size(x, y)), size(backX_, backY_)),
            _mm256_set1_ps(1));
        const __m256 margin = _mm256_mul_ps(_mm256_set1_ps(float(most + 2) * 0x1p-23F), largest);
        const __m256i column = _mm256_cvttps_epi32(x_);
        const __m256i row = _mm256_cvttps_epi32(y_);
        const MvPoint crop = OriginOf(grid_);
        origin_ = {crop.X + TileOf(column, layer.TilesX, grid_.Image.FullWidth),
                   crop.Y + TileOf(row, layer.TilesY, grid_.Image.FullHeight)};
        const __m256i isInside = _mm256_and_si256(
            _mm256_and_si256(ArePairsInside(grid_, column, row, origin_),
                             ArePairsInside(grid_, _mm256_cvttps_epi32(_mm256_sub_ps(x, margin)),
                                            _mm256_cvttps_epi32(_mm256_sub_ps(y, margin)),
                                            origin_)),
            ArePairsInside(grid_, _mm256_cvttps_epi32(_mm256_add_ps(x, margin)),
                           _mm256_cvttps_epi32(_mm256_add_ps(y, margin)), origin_));
        return _mm256_movemask_ps(_mm256_castsi256_ps(isInside)) == 0xFF;
    }

    // The first index of the tile that holds the first lane's index, along an axis that is
    // tiled; 0 along one that is not.
    static int TileOf(__m256i index, bool isTiled, int period)
    {
        if (!isTiled)
            return 0;
        const int first = _mm256_cvtsi256_si32(index);
        return (first / period - (first % period < 0 ? 1 : 0)) * period;
    }

    // Whether every pixel that a lane's steps fall on inside the prepared part has one colour,
    // which `colour` then holds: the two columns and two rows of each grid, and the pixel of each
    // single point. Most batches that have none show it at their first steps.
    bool IsOneColour(int most, __m256i& colour) const
    {
        const __m256i zero = _mm256_setzero_si256();
        __m256 x = x_;
        __m256 y = y_;
        colour = _mm256_i32gather_epi32(
            grid_.Base,
            OffsetsInside(grid_, _mm256_cvttps_epi32(x), _mm256_cvttps_epi32(y), origin_), 1);
        // A pair of pixels lies as a lane's 64 bits, of lanes 0, 1, 4 and 5, then 2, 3, 6 and 7.
        const __m256i twice[2] = {_mm256_unpacklo_epi32(colour, colour),
                                  _mm256_unpackhi_epi32(colour, colour)};
        for (int i = 0; i < most; ++i) {
            const __m256i isOn = IsOn(i);
            const __m256i offset =
                OffsetsInside(grid_, _mm256_cvttps_epi32(x), _mm256_cvttps_epi32(y), origin_);
            __m256i differs;
            if (i < GridSteps(most)) {
                const __m256i isPairOn[2] = {_mm256_unpacklo_epi32(isOn, isOn),
                                             _mm256_unpackhi_epi32(isOn, isOn)};
                differs = zero;
                for (const LanePairs& row : PairsAt(grid_, offset)) {
                    const __m256i pairs[2] = {row.Even, row.Odd};
                    for (size_t half = 0; half < 2; ++half)
                        differs = _mm256_or_si256(
                            differs,
                            _mm256_andnot_si256(_mm256_cmpeq_epi64(pairs[half], twice[half]),
                                                isPairOn[half]));
                }
            } else {
                const __m256i pixel = _mm256_i32gather_epi32(grid_.Base, offset, 1);
                differs = _mm256_andnot_si256(_mm256_cmpeq_epi32(pixel, colour), isOn);
            }
            if (_mm256_testz_si256(differs, differs) == 0)
                return false;
            x = _mm256_sub_ps(x, backX_);
            y = _mm256_sub_ps(y, backY_);
        }
        return true;
    }

    // The means of lanes whose every step falls on one colour: each step's sample is the
    // colour's, as equal levels divide, and so is their mean; nothing where it covers nothing.
    void TakeColour(__m256i colour, StreakMeans& means) const
    {
        const __m256i isShown = _mm256_and_si256(IsOn(0), IsPaintedWide(colour));
        for (size_t c = 0; c < means.Levels.size(); ++c)
            _mm256_store_ps(means.Levels[c].data(),
                            _mm256_cvtepi32_ps(LevelOf(colour, int(c) * 8, isShown)));
    }

    template <Cover kCover>
    Steps WalkInside(int most) const
    {
        constexpr bool kIsPainted = kCover != kInPart;
        Steps steps = Start();
        int i = 0;
        for (; i < GridSteps(most); ++i)
            AddGrid<kCover>(steps, GridInside<N, kIsPainted>(grid_, offsets_, steps.X, steps.Y,
                                                             IsOn(i), origin_));
        for (; i < most; ++i) {
            __m256i isPainted;
            const __m256i pixel =
                PointsInside<kIsPainted>(grid_, steps.X, steps.Y, IsOn(i), origin_, isPainted);
            AddPoint<kCover>(steps, pixel, isPainted);
        }
        if constexpr (kIsPainted)
            steps.Painted = counts_;
        return steps;
    }

    Steps WalkAnywhere(int most) const
    {
        Steps steps = Start();
        int i = 0;
        for (; i < GridSteps(most); ++i)
            AddGrid<kInPart>(steps, GridWide<N>(grid_, offsets_, steps.X, steps.Y, IsOn(i)));
        const CompositeLayer& layer = grid_.Layer;
        for (; i < most; ++i) {
            const __m256i column =
                WrapWide(_mm256_cvttps_epi32(steps.X), layer.TilesX, grid_.Image.FullWidth);
            const __m256i row =
                WrapWide(_mm256_cvttps_epi32(steps.Y), layer.TilesY, grid_.Image.FullHeight);
            const __m256i pixel =
                PixelsWide(grid_, ColumnsWide(grid_, column), RowsWide(grid_, row), IsOn(i));
            AddPoint<kInPart>(steps, pixel, IsPaintedWide(pixel));
        }
        return steps;
    }

    __m256i IsOn(int step) const { return _mm256_cmpgt_epi32(counts_, _mm256_set1_epi32(step)); }

    // Adds the sample of a step's grid, its sums divided as the plain mean divides them. Mostly
    // every point of a grid that shows something is painted, and the colours are divided by the
    // count of its points too; a lane that shows nothing has sums of 0 then, and adds 0.
    template <Cover kCover>
    [[gnu::always_inline]] void AddGrid(Steps& steps, const WideSums& sums) const
    {
        constexpr bool kIsPainted = kCover != kInPart;
        const __m256i zero = _mm256_setzero_si256();
        const __m256i isPainted = _mm256_cmpgt_epi32(sums.Painted, zero);
        const __m256 colours[3] = {_mm256_cvtepi32_ps(sums.Red), _mm256_cvtepi32_ps(sums.Green),
                                   _mm256_cvtepi32_ps(sums.Blue)};
        __m256 step[4] = {perCell_.Of(_mm256_cvtepi32_ps(sums.Alpha))};
        const __m256i isWhole =
            _mm256_or_si256(_mm256_cmpeq_epi32(sums.Painted, _mm256_set1_epi32(N * N)),
                            _mm256_cmpeq_epi32(sums.Painted, zero));
        if (kIsPainted || _mm256_movemask_ps(_mm256_castsi256_ps(isWhole)) == 0xFF) {
            for (size_t c = 0; c < 3; ++c)
                step[c + 1] = perCell_.Of(colours[c]);
        } else {
            // A step that shows nothing adds nothing: its lanes add zeros.
            const __m256 painted = _mm256_cvtepi32_ps(sums.Painted);
            const __m256 keep = _mm256_castsi256_ps(isPainted);
            for (size_t c = 0; c < 3; ++c)
                step[c + 1] = _mm256_and_ps(_mm256_div_ps(colours[c], painted), keep);
        }
        Add<kCover>(steps, step, isPainted);
    }

    // Adds a single point's sample, its pixel's levels, divided by one; nothing where it is not
    // painted.
    template <Cover kCover>
    [[gnu::always_inline]] void AddPoint(Steps& steps, __m256i pixel, __m256i isPainted) const
    {
        const __m256 step[4] = {_mm256_cvtepi32_ps(LevelOf(pixel, 0, isPainted)),
                                _mm256_cvtepi32_ps(LevelOf(pixel, 8, isPainted)),
                                _mm256_cvtepi32_ps(LevelOf(pixel, 16, isPainted)),
                                _mm256_cvtepi32_ps(LevelOf(pixel, 24, isPainted))};
        Add<kCover>(steps, step, isPainted);
    }

    // Adds a step's sample, which is 0 in the lanes where it shows nothing, and steps back. The
    // alpha of an opaque image, and the painted steps of a painted one, are known without sums.
    template <Cover kCover>
    [[gnu::always_inline]] void Add(Steps& steps, const __m256 (&step)[4], __m256i isPainted) const
    {
        for (size_t c = kCover == kOpaque ? 1 : 0; c < 4; ++c)
            steps.Sum[c] = _mm256_add_ps(steps.Sum[c], step[c]);
        if constexpr (kCover == kInPart)
            steps.Painted = _mm256_sub_epi32(steps.Painted, isPainted);
        steps.X = _mm256_sub_ps(steps.X, backX_);
        steps.Y = _mm256_sub_ps(steps.Y, backY_);
    }

    const StreakGrid& grid_;
    const WideQuotient perCell_{grid_.PerCell};
    const WideOffsets offsets_{grid_};
    __m256 x_;
    __m256 y_;
    __m256 backX_;
    __m256 backY_;
    __m256i counts_;
    MvPoint origin_ = {}; ///< Where the tile of a batch inside one lies in the full image.
};

template <int N>
void WalkStreaksOf(const StreakGrid& grid, const StreakLanes& lanes, StreakMeans& means)
{
    WideWalk<N>(grid, lanes).Walk(*std::ranges::max_element(lanes.StepCount), means);
}

void WalkStreaksWide(const StreakGrid& grid, const StreakLanes& lanes, StreakMeans& means)
{
    static_assert(StreakGrid::kMostSamples == 8);
    constexpr std::array walks = {WalkStreaksOf<1>, WalkStreaksOf<2>, WalkStreaksOf<3>,
                                  WalkStreaksOf<4>, WalkStreaksOf<5>, WalkStreaksOf<6>,
                                  WalkStreaksOf<7>, WalkStreaksOf<8>};
    walks[size_t(grid.N) - 1](grid, lanes, means);
}
