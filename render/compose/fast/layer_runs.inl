// What one layer shows along a span, as runs of equal samples. A box of the cel that holds every
// point that a stretch of the span samples, and that has one cover, gives the whole stretch in one
// look; only where the cel changes are the points taken one by one, as the plain functions take
// them.
//
// The boxes are exact: a mapped coordinate rises or falls with each input coordinate even after
// rounding, so the corners of a grid bound all of its points. Only a streak across several pixels
// needs a margin, since its length and direction are not linear in the pixel.
//
// Built once for each instruction set, inside its namespace: see frame_span.inl.

namespace movra::MOVRA_SPAN_SET {
namespace {

/// The longest span that the sampler is given; longer ones give no more runs.
constexpr int kMaxSpan = 1 << 16;

/// A stretch of the span, [Begin, End), over which the layer's sample is the same; or, where
/// `Pixels` is set, over which each pixel shows its own opaque pixel of the cel, from `Pixels` on.
struct Run {
    int Begin;
    int End;
    LayerSample Sample; ///< The first pixel's, where they are read one by one.
    const Argb* Pixels = nullptr;
};

/// Runs of the cel shorter than this are read pixel by pixel where they are opaque.
constexpr int kShortRun = 4;

LayerSample SampleAt(const Run& run, int pixel)
{
    return run.Pixels ? SampleOfPixel(run.Pixels[pixel - run.Begin]) : run.Sample;
}

uint32_t BitsOf(Argb pixel)
{
    return std::bit_cast<uint32_t>(pixel);
}

/// A box of full-image coordinates.
struct Extent {
    float Left;
    float Top;
    float Right;
    float Bottom;

    static Extent Of(PointF point) { return {point.X, point.Y, point.X, point.Y}; }

    void Include(const Extent& other)
    {
        Left = other.Left < Left ? other.Left : Left;
        Top = other.Top < Top ? other.Top : Top;
        Right = other.Right > Right ? other.Right : Right;
        Bottom = other.Bottom > Bottom ? other.Bottom : Bottom;
    }
};

// A point that overflowed bounds nothing, since comparisons ignore it.
bool IsFinitePoint(PointF point)
{
    return std::isfinite(point.X) && std::isfinite(point.Y);
}

// All four channels are compared at once: a branch for each would be hard to foresee.
bool IsSame(const LayerSample& a, const LayerSample& b)
{
    return int(a.A == b.A) & int(a.R == b.R) & int(a.G == b.G) & int(a.B == b.B);
}

// The last offset of a grid of n, added up as the plain grid adds it.
float GridReach(int n)
{
    const float step = 1.0F / float(n);
    float reach = 0;
    for (int i = 1; i < n; ++i)
        reach += step;
    return reach;
}

LayerSample SampleOfCover(Argb cover)
{
    return cover.A == 0 ? LayerSample() : ToSample(cover);
}

// Wraps inclusive indexes along an axis that is tiled; false when they reach across a seam.
bool Wrap(int& low, int& high, bool isTiled, int period)
{
    if (!isTiled)
        return true;
    const auto tile = [period](int index) {
        return index >= 0 ? index / period : -((-(index + 1)) / period) - 1;
    };
    if (tile(low) != tile(high))
        return false;
    low = (low % period + period) % period;
    high = (high % period + period) % period;
    return true;
}

// The cover that every pixel of the full image in a box has, if they share one. Pixels outside the
// prepared part cover nothing.
std::optional<Argb> CoverOfExtent(const CompositeLayer& layer, const Extent& extent)
{
    constexpr float kIntegerEnd = 0x1p31F;
    for (const float coordinate : {extent.Left, extent.Top, extent.Right, extent.Bottom}) {
        if (!(std::abs(coordinate) < kIntegerEnd))
            return std::nullopt;
    }
    const LayerImage& image = *layer.Image;
    int left = int(extent.Left);
    int right = int(extent.Right);
    int top = int(extent.Top);
    int bottom = int(extent.Bottom);
    if (!Wrap(left, right, layer.TilesX, image.FullWidth) ||
        !Wrap(top, bottom, layer.TilesY, image.FullHeight))
        return std::nullopt;

    const MvRect& crop = image.CropRect;
    const int inLeft = std::max(left, crop.Left);
    const int inTop = std::max(top, crop.Top);
    const int inRight = std::min(right, crop.Right - 1);
    const int inBottom = std::min(bottom, crop.Bottom - 1);
    if (inLeft > inRight || inTop > inBottom)
        return kNoCover;
    const std::optional<Argb> cover = image.Runs.CoverOfBox(
        image.Lock, inLeft - crop.Left, inTop - crop.Top, inRight - crop.Left, inBottom - crop.Top);
    const bool isPartlyOutside =
        inLeft != left || inTop != top || inRight != right || inBottom != bottom;
    if (isPartlyOutside && cover != kNoCover)
        return std::nullopt;
    return cover;
}

// The layer's sample of an n x n grid at a point, like the plain one. Sums of whole numbers below
// 2^24 are exact in any order, so they are added up as integers.
struct GridSums {
    int Alpha = 0;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int Painted = 0;
    /// Whether every point so far has had the cover of the first.
    bool IsOneCover = true;
    bool HasCover = false;
    Argb Cover = kNoCover; ///< Of the points so far, while they have one.

    // A point outside the prepared part adds nothing, but has a cover.
    void Note(Argb cover)
    {
        IsOneCover = IsOneCover && (!HasCover || Cover == cover);
        Cover = cover;
        HasCover = true;
    }

    void Add(Argb pixel, int times = 1)
    {
        Note(movra::CoverOf(pixel));
        if (pixel.A == 0)
            return;
        Alpha += times * pixel.A;
        Red += times * pixel.R;
        Green += times * pixel.G;
        Blue += times * pixel.B;
        Painted += times;
    }

    LayerSample Mean(int count) const
    {
        if (Painted == 0)
            return {};
        const auto painted = float(Painted);
        return {float(Alpha) / float(count), float(Red) / painted, float(Green) / painted,
                float(Blue) / painted};
    }
};

// The points of a grid before they are mapped, offset as the plain grid offsets them.
struct GridPoints {
    static constexpr int kMost = 64;

    GridPoints(int n, PointF corner)
    {
        const float step = 1.0F / float(n);
        float down = 0;
        for (int row = 0; row < n; ++row, down += step) {
            float across = 0;
            for (int column = 0; column < n; ++column, across += step) {
                X[Count] = corner.X + across;
                Y[Count] = corner.Y + down;
                ++Count;
            }
        }
    }

    int Count = 0;
    std::array<float, kMost + 8> X = {}; ///< Room for the last eight at a time.
    std::array<float, kMost + 8> Y = {};
};

#ifdef MOVRA_SPAN_WIDE
// Lambdas are not built for the wider set, so these helpers are functions.
__m256 Times(float factor, __m256 value)
{
    return _mm256_mul_ps(_mm256_set1_ps(factor), value);
}

// Lanes whose value has a whole number that an int holds.
__m256i IsWhole(__m256 value)
{
    const __m256 noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    return _mm256_castps_si256(
        _mm256_cmp_ps(_mm256_and_ps(value, noSign), _mm256_set1_ps(0x1p31F), _CMP_LT_OQ));
}

__m256i IsWithin(__m256i index, int low, int end)
{
    return _mm256_and_si256(_mm256_cmpgt_epi32(index, _mm256_set1_epi32(low - 1)),
                            _mm256_cmpgt_epi32(_mm256_set1_epi32(end), index));
}

// One colour byte of painted pixels.
__m256i LevelOf(__m256i pixel, int shift, __m256i isPainted)
{
    return _mm256_and_si256(
        _mm256_and_si256(_mm256_srli_epi32(pixel, shift), _mm256_set1_epi32(0xFF)), isPainted);
}

// Eight points mapped through a matrix, in the plain order of operations.
void MapWide(const AffineMatrix& m, __m256& x, __m256& y)
{
    const __m256 mappedX =
        _mm256_add_ps(_mm256_add_ps(Times(m[0], x), Times(m[1], y)), _mm256_set1_ps(m[2]));
    y = _mm256_add_ps(_mm256_add_ps(Times(m[3], x), Times(m[4], y)), _mm256_set1_ps(m[5]));
    x = mappedX;
}

// Where eight points fall in the prepared part of a layer that does not tile, as the plain fetch
// finds them: the offsets of their pixels, and which of them lie inside.
struct WideFetch {
    explicit WideFetch(const LayerImage& image)
        : Crop(image.CropRect), Base(reinterpret_cast<const int*>(image.Lock.Row(0))),
          RowBytes(image.Lock.Height() > 1 ? int(image.Lock.Row(1) - image.Lock.Row(0)) : 0)
    {}

    __m256i Gather(__m256 x, __m256 y, int count) const
    {
        const __m256i column = _mm256_cvttps_epi32(x);
        const __m256i row = _mm256_cvttps_epi32(y);
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i isWhole = _mm256_and_si256(IsWhole(x), IsWhole(y));
        return GatherAt(
            column, row,
            _mm256_and_si256(isWhole, _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes)));
    }

    // The pixels at whole indexes, in the lanes that are asked for and lie inside; 0 elsewhere.
    __m256i GatherAt(__m256i column, __m256i row, __m256i isAsked) const
    {
        __m256i inside = _mm256_and_si256(isAsked, IsWithin(column, Crop.Left, Crop.Right));
        inside = _mm256_and_si256(inside, IsWithin(row, Crop.Top, Crop.Bottom));
        const __m256i offset = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_sub_epi32(row, _mm256_set1_epi32(Crop.Top)),
                               _mm256_set1_epi32(RowBytes)),
            _mm256_slli_epi32(_mm256_sub_epi32(column, _mm256_set1_epi32(Crop.Left)), 2));
        return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), Base, offset, inside, 1);
    }

    MvRect Crop;
    const int* Base;
    int RowBytes;
};

/// How far ahead of a row that is read pixel by pixel its bytes are asked for.
constexpr int kReadAhead = 1024;

// Of the eight pixels from `at` on, how many come before the first that is not opaque or that
// begins a run of kShortRun equal pixels.
int ChangingOfEight(const Argb* at)
{
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i isLong = _mm256_set1_epi32(-1);
    for (int next = 1; next < kShortRun; ++next) {
        const __m256i later = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + next));
        isLong = _mm256_and_si256(isLong, _mm256_cmpeq_epi32(pixels, later));
    }
    const __m256i opaque = _mm256_set1_epi32(0xFF);
    const __m256i isOpaque = _mm256_cmpeq_epi32(_mm256_and_si256(pixels, opaque), opaque);
    const __m256i ends = _mm256_or_si256(isLong, _mm256_xor_si256(isOpaque, _mm256_set1_epi32(-1)));
    const auto mask = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(ends)));
    return mask == 0 ? 8 : std::countr_zero(mask);
}

// Of the eight pixels from `at` on, how many come before the first that is not opaque.
int OpaqueOfEight(const Argb* at)
{
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i opaque = _mm256_set1_epi32(0xFF);
    const __m256i isOpaque = _mm256_cmpeq_epi32(_mm256_and_si256(pixels, opaque), opaque);
    const auto mask = ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(isOpaque))) & 0xFFU;
    return mask == 0 ? 8 : std::countr_zero(mask);
}

int SumOfLanes(__m256i lanes)
{
    alignas(32) std::array<int, 8> each;
    _mm256_store_si256(reinterpret_cast<__m256i*>(each.data()), lanes);
    int sum = 0;
    for (const int one : each)
        sum += one;
    return sum;
}

// A grid eight points at a time. Pixels hold the bytes A, R, G, B.
GridSums SumWide(const CompositeLayer& layer, const GridPoints& points, const AffineMatrix* m)
{
    const WideFetch fetch(*layer.Image);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i alpha = _mm256_setzero_si256();
    __m256i red = alpha;
    __m256i green = alpha;
    __m256i blue = alpha;
    __m256i painted = alpha;
    __m256i firstCover = alpha;
    __m256i otherCovers = alpha;
    for (int i = 0; i < points.Count; i += 8) {
        __m256 x = _mm256_loadu_ps(&points.X[size_t(i)]);
        __m256 y = _mm256_loadu_ps(&points.Y[size_t(i)]);
        if (m)
            MapWide(*m, x, y);
        const __m256i pixel = fetch.Gather(x, y, points.Count - i);
        const __m256i a = _mm256_and_si256(pixel, byte);
        const __m256i isPainted = _mm256_cmpgt_epi32(a, _mm256_setzero_si256());
        alpha = _mm256_add_epi32(alpha, a);
        red = _mm256_add_epi32(red, LevelOf(pixel, 8, isPainted));
        green = _mm256_add_epi32(green, LevelOf(pixel, 16, isPainted));
        blue = _mm256_add_epi32(blue, LevelOf(pixel, 24, isPainted));
        painted = _mm256_sub_epi32(painted, isPainted);
        // A pixel of alpha 0 covers nothing, whatever its colour.
        const __m256i cover = _mm256_and_si256(pixel, isPainted);
        if (i == 0)
            firstCover = _mm256_permutevar8x32_epi32(cover, _mm256_setzero_si256());
        const __m256i isCounted = _mm256_cmpgt_epi32(_mm256_set1_epi32(points.Count - i), lanes);
        otherCovers = _mm256_or_si256(
            otherCovers, _mm256_andnot_si256(_mm256_cmpeq_epi32(cover, firstCover), isCounted));
    }
    GridSums sums;
    sums.Alpha = SumOfLanes(alpha);
    sums.Red = SumOfLanes(red);
    sums.Green = SumOfLanes(green);
    sums.Blue = SumOfLanes(blue);
    sums.Painted = SumOfLanes(painted);
    sums.IsOneCover = _mm256_testz_si256(otherCovers, otherCovers) != 0;
    sums.HasCover = true;
    sums.Cover = std::bit_cast<Argb>(_mm256_cvtsi256_si32(firstCover));
    return sums;
}
#endif

// Where the points of a grid's row fall along the image's columns, or those of its column along
// the rows: runs of points on one index, from the first.
struct AxisRuns {
    static constexpr int kMost = 8;

    void Add(int index)
    {
        if (Size > 0 && Index[size_t(Size) - 1] == index) {
            ++Count[size_t(Size) - 1];
        } else {
            Index[size_t(Size)] = index;
            Count[size_t(Size)] = 1;
            ++Size;
        }
    }

    std::array<int, kMost> Index = {};
    std::array<int, kMost> Count = {};
    int Size = 0;
};

// A matrix that maps x from x alone and y from y alone, as the plain grid's points give them:
// the other term is a zero for every finite point.
bool IsAxisAligned(const AffineMatrix* m)
{
    return !m || ((*m)[1] == 0 && (*m)[3] == 0);
}

// The indexes of a grid's n offsets from `start`, added up as the plain grid adds them.
template <class Map>
[[gnu::always_inline]] inline AxisRuns RunsAlong(int n, float start, Map toImage, bool isTiled,
                                                 int period)
{
    AxisRuns runs;
    const float step = 1.0F / float(n);
    float offset = 0;
    for (int i = 0; i < n; ++i, offset += step)
        runs.Add(ToIndex(toImage(start + offset), isTiled, period));
    return runs;
}

// The image rows that a grid's rows fall on, with their pixels where they cross the prepared part.
struct GridRows {
    GridRows() = default;
    GridRows(const LayerImage& image, const AxisRuns& rows) : Rows(rows)
    {
        const MvRect& crop = image.CropRect;
        for (int r = 0; r < rows.Size; ++r) {
            const int y = rows.Index[size_t(r)];
            if (y >= crop.Top && y < crop.Bottom)
                Pixels[size_t(r)] = image.Lock.ArgbRow(y - crop.Top).data();
        }
    }

    AxisRuns Rows;
    std::array<const Argb*, AxisRuns::kMost> Pixels = {};
};

// A grid whose points form columns and rows of the image: each pixel under it is taken once, and
// counted for as many points as fall on it. The integer sums are those of the points one by one.
// Inlined, as RunsAlong is, so that the sums stay in registers instead of passing through memory.
[[gnu::always_inline]] inline GridSums SumOnRows(const LayerImage& image, const AxisRuns& columns,
                                                 const GridRows& rows)
{
    const MvRect& crop = image.CropRect;
    GridSums sums;
    for (int r = 0; r < rows.Rows.Size; ++r) {
        const Argb* row = rows.Pixels[size_t(r)];
        if (!row) {
            sums.Note(kNoCover);
            continue;
        }
        for (int c = 0; c < columns.Size; ++c) {
            const int x = columns.Index[size_t(c)];
            if (x >= crop.Left && x < crop.Right)
                sums.Add(row[x - crop.Left], rows.Rows.Count[size_t(r)] * columns.Count[size_t(c)]);
            else
                sums.Note(kNoCover);
        }
    }
    return sums;
}

// Where the columns and the rows of an axis-aligned grid at a corner fall, one axis at a time.
struct AxisMap {
    AxisRuns Columns(const CompositeLayer& layer, int n) const
    {
        const auto map = [this](float x) {
            return M ? (*M)[0] * x + (*M)[1] * Corner.Y + (*M)[2] : x;
        };
        return RunsAlong(n, Corner.X, map, layer.TilesX, layer.Image->FullWidth);
    }

    AxisRuns Rows(const CompositeLayer& layer, int n) const
    {
        const auto map = [this](float y) {
            return M ? (*M)[3] * Corner.X + (*M)[4] * y + (*M)[5] : y;
        };
        return RunsAlong(n, Corner.Y, map, layer.TilesY, layer.Image->FullHeight);
    }

    PointF Corner;
    const AffineMatrix* M;
};

GridSums SumByPixel(const CompositeLayer& layer, int n, PointF corner, const AffineMatrix* m)
{
    const AxisMap map = {corner, m};
    return SumOnRows(*layer.Image, map.Columns(layer, n),
                     GridRows(*layer.Image, map.Rows(layer, n)));
}

#include "render/compose/fast/grid_blocks.inl"

/// Far enough inside the floats that every point of a grid at a coordinate is finite.
constexpr float kFiniteGrid = 1e37F;

// The sums of an n x n grid at a point of the full image, or through its inverse.
GridSums SumGridOf(const CompositeLayer& layer, int n, PointF corner, const AffineMatrix* m)
{
    if (IsAxisAligned(m) && n <= AxisRuns::kMost && std::abs(corner.X) < kFiniteGrid &&
        std::abs(corner.Y) < kFiniteGrid)
        return SumByPixel(layer, n, corner, m);
    const GridPoints points(n, corner);
#ifdef MOVRA_SPAN_WIDE
    if (!layer.TilesX && !layer.TilesY)
        return SumWide(layer, points, m);
#endif
    GridSums sums;
    for (int i = 0; i < points.Count; ++i) {
        const PointF point = {points.X[size_t(i)], points.Y[size_t(i)]};
        sums.Add(cmFetchLayerPixel(layer, m ? cmTransformPoint(point, *m) : point));
    }
    return sums;
}

// The layer's sample of an n x n grid at a point of the full image, or through its inverse.
LayerSample SampleGridOf(const CompositeLayer& layer, int n, PointF corner, const AffineMatrix* m)
{
    return SumGridOf(layer, n, corner, m).Mean(n * n);
}

#include "render/compose/fast/grid_batches.inl"

#include "render/compose/fast/streaks.inl"

/// Samples one layer along a span of output pixels.
class LayerRuns {
public:
    LayerRuns(const CompositeLayer& layer, MvPoint first, int step)
        : layer_(layer), first_(first), step_(step), y_(float(first.Y)),
          reach_(GridReach(layer.Samples)),
          isShift_(layer.Inverse[0] == 1 && layer.Inverse[4] == 1),
          isBlurred_(layer.MotionBlur > 0), isNowhere_(!IsFinite(layer.Inverse)),
          showsOpaquePixels_(blending::ShowsOpaquePixels(layer))
    {
        if (isBlurred_)
            walker_.emplace(layer);
        const AffineMatrix& m = layer.Inverse;
        hasSpanRows_ =
            !isBlurred_ && layer.Samples <= AxisRuns::kMost && m[3] == 0 && (isShift_ || m[1] == 0);
        isOnBlocks_ = !isShift_ && !IsAxisAligned(&m) && IsCountedOnBlocks(layer);
        hasRightwardColumns_ = hasSpanRows_ && (isShift_ || m[0] > 0);
        constexpr float kExact = 0x1p22F;
        const float reach = std::abs(float(first.X)) + std::abs(float(first.Y)) + 2 * kMaxSpan;
        isWholeShift_ = MovesByWholePixels(layer) && std::abs(m[2]) + reach < kExact &&
                        std::abs(m[5]) + reach < kExact;
    }

    /// Appends the runs of pixels [begin, end) of the span.
    void Sample(int begin, int end, std::vector<Run>& runs) const
    {
        // A matrix that is not finite maps every point outside the image.
        if (isNowhere_)
            Add({begin, end, {}}, runs);
        else if (isWholeShift_)
            ReadRuns(begin, end, runs);
        else if (isBlurred_)
            SplitStreaks(begin, end, runs);
        else
            Split(begin, end, runs);
    }

private:
    float XOf(int index) const { return float(first_.X + index * step_); }

    static void Add(const Run& run, std::vector<Run>& runs)
    {
        if (!runs.empty() && runs.back().End == run.Begin && !runs.back().Pixels && !run.Pixels &&
            IsSame(runs.back().Sample, run.Sample))
            runs.back().End = run.End;
        else
            runs.push_back(run);
    }

    // A move by whole pixels maps pixel x to column x + dx of one row, exactly, so the runs of the
    // cel are the runs of the span.
    void ReadRuns(int begin, int end, std::vector<Run>& runs) const
    {
        const LayerImage& image = *layer_.Image;
        const MvRect& crop = image.CropRect;
        const auto dx = int(layer_.Inverse[2]);
        int row = first_.Y + int(layer_.Inverse[5]);
        if (layer_.TilesY)
            row = (row % image.FullHeight + image.FullHeight) % image.FullHeight;
        if (row < crop.Top || row >= crop.Bottom)
            return Add({begin, end, {}}, runs);
        const std::span<const Argb> pixels = image.Lock.ArgbRow(row - crop.Top);
        // Past the row's ends, where the layers in front are mostly empty, no run is looked up.
        const std::pair<int, int> shown = image.Runs.ShownOf(row - crop.Top);
        const auto pixelsFor = [&](int columns) {
            return step_ == 1 ? columns : (columns + step_ - 1) / step_;
        };
        // The column follows the pixel, and on a tiled layer is wrapped as it passes a period.
        const int period = image.FullWidth;
        int column = first_.X + begin * step_ + dx;
        if (layer_.TilesX)
            column = (column % period + period) % period;
        for (int at = begin, columnOf = begin; at < end;) {
            column += (at - columnOf) * step_;
            columnOf = at;
            if (layer_.TilesX && column >= period)
                column = column < 2 * period ? column - period : column % period;
            int length = end - at;
            LayerSample sample;
            if (column < crop.Left)
                length = std::min(length, pixelsFor(crop.Left - column));
            else if (column >= crop.Right && layer_.TilesX)
                length = std::min(length, pixelsFor(image.FullWidth - column + crop.Left));
            else if (const int x = column - crop.Left; x < shown.first)
                length = std::min(length, pixelsFor(shown.first - x));
            else if (x >= shown.second && column < crop.Right)
                length = std::min(length, pixelsFor(crop.Right - column));
            else if (column < crop.Right) {
                if (const int changing = ChangingStretch(pixels, x, length); changing > 1) {
                    Add({at, at + changing, ToSample(pixels[size_t(x)]), &pixels[size_t(x)]}, runs);
                    at += changing;
                    continue;
                }
                length = std::min(length, pixelsFor(image.Runs.RunAt(x, row - crop.Top)));
                sample = SampleOfCover(movra::CoverOf(pixels[size_t(x)]));
            }
            Add({at, at + length, sample}, runs);
            at += length;
        }
    }

    // How many pixels from column x on change so often that they are better read one by one than
    // as runs, at most `most`: opaque ones that do not begin a long run. Each shows its own pixel
    // wherever the layer hides what lies behind it. Where that is all that an opaque pixel does,
    // every opaque pixel is read so: copying a row of them costs no more than filling its runs,
    // and finding them is one pass along the row rather than a look-up for each run.
    int ChangingStretch(std::span<const Argb> pixels, int x, int most) const
    {
        if (step_ != 1)
            return 0;
        if (showsOpaquePixels_)
            return OpaqueStretch(pixels, x, most);
        const int size = int(pixels.size());
        const int last = std::min(size, x + most);
        int end = x;
#ifdef MOVRA_SPAN_WIDE
        // Eight at a time, while the pixels that they are compared with lie in the row. The
        // processor is asked for the row's pixels further on, which it does not foresee across
        // its pages.
        while (end + 8 <= last && end + 8 + kShortRun - 1 <= size) {
            _mm_prefetch(reinterpret_cast<const char*>(&pixels[size_t(end)]) + kReadAhead,
                         _MM_HINT_T0);
            const int changing = ChangingOfEight(&pixels[size_t(end)]);
            end += changing;
            if (changing < 8)
                return end - x;
        }
#endif
        for (; end < last && pixels[size_t(end)].A == 255; ++end) {
            const uint32_t pixel = BitsOf(pixels[size_t(end)]);
            int same = end + 1;
            while (same < end + kShortRun && same < size && BitsOf(pixels[size_t(same)]) == pixel)
                ++same;
            if (same == end + kShortRun)
                break;
        }
        return end - x;
    }

    // How many pixels from column x on are opaque, at most `most`.
    static int OpaqueStretch(std::span<const Argb> pixels, int x, int most)
    {
        const int last = std::min(int(pixels.size()), x + most);
        int end = x;
#ifdef MOVRA_SPAN_WIDE
        for (; end + 8 <= last; end += 8) {
            _mm_prefetch(reinterpret_cast<const char*>(&pixels[size_t(end)]) + kReadAhead,
                         _MM_HINT_T0);
            if (const int opaque = OpaqueOfEight(&pixels[size_t(end)]); opaque < 8)
                return end + opaque - x;
        }
#endif
        while (end < last && pixels[size_t(end)].A == 255)
            ++end;
        return end - x;
    }

    // Takes the longest stretches that have one cover: each try after a success is twice as long,
    // and each after a failure a quarter, down to single pixels, which are sampled point by point.
    // Where the cel changes from pixel to pixel, the tries stay at one pixel until a grid falls on
    // one cover, or on blocks, until two neighbours' grids fall on the same one.
    void Split(int begin, int end, std::vector<Run>& runs) const
    {
        if (hasSpanRows_)
            return SplitOnRows(begin, end, runs);
        int length = end - begin;
        for (int at = begin; at < end;) {
            length = std::min(length, end - at);
            // A single pixel's grid is summed at once; it says itself whether it lies on one cover.
            if (length == 1) {
                const bool isFlat = isOnBlocks_ ? AddOnBlocks(at, end, runs) : AddGrid(at, runs);
                length = isFlat ? 2 : 1;
            } else if (const std::optional<Argb> cover = CoverOf(at, at + length)) {
                Add({at, at + length, SampleOfCover(*cover)}, runs);
                at += length;
                length *= 2;
            } else {
                length = std::max(1, length / 4);
            }
        }
    }

    // The same where every grid falls on the span's rows. These are cheap enough to be summed a
    // batch at a time; where the layer's columns run to the right, how far one cover reaches is
    // read from the runs of those rows, and elsewhere stretches shorter than two batches are not
    // tried.
    void SplitOnRows(int begin, int end, std::vector<Run>& runs) const
    {
        constexpr int kShortestTry = 2 * kBatch;
        AskForSpanRows(begin, end);
        int length = end - begin;
        bool mayFollow = true; // Whether the next pixel may well begin a stretch of one cover.
        for (int at = begin; at < end;) {
            length = std::min(length, end - at);
            if (mayFollow && hasRightwardColumns_) {
                mayFollow = false;
                if (const std::optional<Run> stretch = StretchOnRows(at, end)) {
                    Add(*stretch, runs);
                    at = stretch->End;
                    continue;
                }
            } else if (mayFollow && length >= kShortestTry) {
                if (const std::optional<Argb> cover = CoverOf(at, at + length)) {
                    Add({at, at + length, SampleOfCover(*cover)}, runs);
                    at += length;
                    length *= 2;
                } else {
                    length /= 4;
                }
                continue;
            }
            const int batch = at;
            const bool mayBegin = AddBatch(at, end, runs);
            // A batch that lies on one cover throughout may well be followed by more of it;
            // where the reach of a cover is read, a batch that ends on one is enough.
            mayFollow = mayBegin && (hasRightwardColumns_ || runs.back().Begin <= batch);
            length = kShortestTry;
        }
    }

    // The column of the point of pixel x's grid at an offset across, as AxisMap finds it; -1
    // where no int holds it.
    int ColumnOfPoint(int x, float across) const
    {
        const AffineMatrix& m = layer_.Inverse;
        const PointF pixel = {XOf(x), y_};
        const float column = isShift_ ? cmTransformPoint(pixel, m).X + across
                                      : m[0] * (pixel.X + across) + m[1] * y_ + m[2];
        return ToIndex(column, false, 0);
    }

    // The first column from `from` on, up to `limit`, where one of the span's rows has another
    // cover; pixels outside the prepared part cover nothing, so `cover` is none where `from` lies
    // left of it.
    int CoverEndOfRow(size_t r, int from, Argb cover, int limit) const
    {
        const LayerImage& image = *layer_.Image;
        const MvRect& crop = image.CropRect;
        const Argb* row = spanRows_.Pixels[r];
        if (!row)
            return cover == kNoCover ? limit : from;
        int x = std::max(from, crop.Left);
        const int y = spanRows_.Rows.Index[r] - crop.Top;
        for (; x < limit && x < crop.Right; x += image.Runs.RunAt(x - crop.Left, y)) {
            if (movra::CoverOf(row[x - crop.Left]) != cover)
                return x;
        }
        return x < crop.Right || cover == kNoCover ? limit : std::min(limit, crop.Right);
    }

    // The pixels from `at` on whose grids have the sample of its grid, where the layer's columns
    // run to the right: the grids' columns rise with the pixel, and fall on the same rows with as
    // many points each, so the stretch reaches as far as each row keeps the cover of its first
    // point. Flat art has that on every row, and vertical gradients on each row its own.
    std::optional<Run> StretchOnRows(int at, int end) const
    {
        const LayerImage& image = *layer_.Image;
        const MvRect& crop = image.CropRect;
        const int first = ColumnOfPoint(at, 0);
        const int limit = ColumnOfPoint(end - 1, reach_);
        if (first < 0 || limit < 0 || limit == INT_MAX || !MakeSpanRowsAt(at))
            return std::nullopt;
        // Where the layer tiles along x, the stretch ends with the tile of its first point.
        const int width = image.FullWidth;
        const int tile = layer_.TilesX ? first / width * width : 0;
        const int from = first - tile;
        const auto coverAt = [&](size_t r) {
            const Argb* row = spanRows_.Pixels[r];
            return row && from >= crop.Left && from < crop.Right
                       ? movra::CoverOf(row[from - crop.Left])
                       : kNoCover;
        };
        // Where the first grid ends: where a row's cover ends before it, no stretch begins.
        const int firstEnd = ColumnOfPoint(at, reach_);
        if (firstEnd < 0)
            return std::nullopt;
        const Argb cover = coverAt(0);
        bool isOneCover = true;
        int coverEnd = (layer_.TilesX ? std::min(limit - tile, width - 1) : limit) + 1;
        for (size_t r = 0; r < size_t(spanRows_.Rows.Size); ++r) {
            const Argb rowCover = r == 0 ? cover : coverAt(r);
            isOneCover = isOneCover && rowCover == cover;
            coverEnd = CoverEndOfRow(r, from, rowCover, coverEnd);
            if (firstEnd - tile >= coverEnd)
                return std::nullopt;
        }
        coverEnd += tile;
        const auto isInside = [&](int x) {
            const int column = ColumnOfPoint(x, reach_);
            return column >= 0 && column < coverEnd;
        };
        // The last pixel whose grid ends before the cover does: guessed from the scale, at most
        // the last pixel, and found between the guess and its neighbour or else by halves.
        const float across = (isShift_ ? 1.0F : layer_.Inverse[0]) * float(step_);
        const float guess = float(at) + float(coverEnd - 1 - firstEnd) / across;
        int last = at;
        int after = end;
        if (guess > float(at)) {
            const int near = guess < float(end - 1) ? int(guess) : end - 1;
            (isInside(near) ? last : after) = near;
            if (last == near && near + 1 < end)
                (isInside(near + 1) ? last : after) = near + 1;
        }
        while (after - last > 1) {
            const int middle = last + (after - last) / 2;
            (isInside(middle) ? last : after) = middle;
        }
        const LayerSample sample =
            isOneCover ? SampleOfCover(cover) : GridAt(at).Mean(layer_.Samples * layer_.Samples);
        return Run{at, last + 1, sample};
    }

    // The grids of pixels [begin, end) take the pixels of the span's rows between two columns,
    // and those of the same pixels in the next span most likely the row after. The processor is
    // asked for them ahead, since it does not foresee the jumps from row to row.
    void AskForSpanRows(int begin, int end) const
    {
        const int a = ColumnOfPoint(begin, 0);
        const int b = ColumnOfPoint(end - 1, reach_);
        if (layer_.TilesX || a < 0 || b < 0 || !MakeSpanRowsAt(begin))
            return;
        const LayerImage& image = *layer_.Image;
        const MvRect& crop = image.CropRect;
        const int left = std::max(std::min(a, b), crop.Left);
        const int right = std::min(std::max(a, b), crop.Right - 1);
        if (left > right)
            return;
        const AxisRuns& rows = spanRows_.Rows;
        const int next = rows.Index[size_t(rows.Size) - 1] + (layer_.Inverse[4] < 0 ? -1 : 1);
        for (int r = 0; r <= rows.Size; ++r) {
            const int y = r < rows.Size ? rows.Index[size_t(r)] : next;
            if (y < crop.Top || y >= crop.Bottom)
                continue;
            const Argb* row = image.Lock.ArgbRow(y - crop.Top).data();
            constexpr int kLine = 64 / int(sizeof(Argb));
            for (int x = left; x <= right + kLine; x += kLine)
                __builtin_prefetch(row + (std::min(x, crop.Right - 1) - crop.Left));
            // The runs of the span's rows, which the stretches read.
            const uint8_t* runs = image.Runs.RunsOfRow(y - crop.Top);
            if (r < rows.Size) {
                for (int x = left; x <= right + 64; x += 64)
                    __builtin_prefetch(runs + (std::min(x, crop.Right - 1) - crop.Left));
            }
        }
    }

    // Adds the next batch of pixels whose grids fall on the span's rows, and moves on; returns
    // whether a stretch may well begin after it.
    bool AddBatch(int& at, int end, std::vector<Run>& runs) const
    {
        const int count = std::min(kBatch, end - at);
        const GridBatch batch = GridsAt(at, count);
        Add({at, at + 1, batch.Means[0]}, runs);
        // The others make the last run longer or begin one, without a branch for each.
        size_t last = runs.size() - 1;
        runs.resize(last + size_t(count));
        for (int i = 1; i < count; ++i) {
            const bool isAsBefore = (batch.IsAsBefore >> i & 1) != 0;
            last += isAsBefore ? 0 : 1;
            Run& run = runs[last];
            run.Begin = isAsBefore ? run.Begin : at + i;
            run.End = at + i + 1;
            run.Sample = batch.Means[size_t(i)];
        }
        runs.resize(last + 1);
        at += count;
        // Where the reach of each row's cover is read, a last grid with the mean of the one
        // before it may well begin a stretch too.
        const unsigned lastOne = 1U << (count - 1);
        return (batch.IsOneCover & lastOne) != 0 ||
               (hasRightwardColumns_ && (batch.IsAsBefore & lastOne) != 0);
    }

    // Adds pixel `at`, and moves on; returns whether its grid has one cover.
    bool AddGrid(int& at, std::vector<Run>& runs) const
    {
        const GridSums sums = GridAt(at);
        Add({at, at + 1, sums.Mean(layer_.Samples * layer_.Samples)}, runs);
        ++at;
        return sums.IsOneCover;
    }

    // Adds the next few pixels, whose grids are counted on their blocks together, and moves on;
    // returns whether the last two have the same one cover, as where a stretch of it may begin.
    bool AddOnBlocks(int& at, int end, std::vector<Run>& runs) const
    {
        const int count = std::min(kBlockLanes, end - at);
        const BlockMeans means =
            MeansOnBlocks(layer_, Grids(), first_.X + at * step_, step_, count);
        unsigned isOneCover = means.IsOneCover;
        LayerSample before;
        LayerSample sample;
        for (int i = 0; i < count; ++i, ++at) {
            before = sample;
            sample = means.Means[size_t(i)];
            if ((means.IsSummed >> i & 1) == 0) {
                const GridSums sums =
                    SumGridOf(layer_, layer_.Samples, {XOf(at), y_}, &layer_.Inverse);
                sample = sums.Mean(layer_.Samples * layer_.Samples);
                isOneCover |= unsigned(sums.IsOneCover) << i;
            }
            Add({at, at + 1, sample}, runs);
        }
        const unsigned lastTwo = 3U << std::max(0, count - 2);
        return count > 1 && (isOneCover & lastTwo) == lastTwo && IsSame(before, sample);
    }

    const SpanGrids& Grids() const
    {
        if (!grids_.Offsets)
            grids_.Make(layer_.Samples, y_, layer_.Inverse);
        return grids_;
    }

    // The same for a streaked layer, except that where the stretches fail, the streaks of the
    // next pixels are walked side by side; while the tries keep failing, more and more of them are
    // walked before the next one, from span to span.
    void SplitStreaks(int begin, int end, std::vector<Run>& runs) const
    {
        constexpr int kLongestWait = 16;
        int length = end - begin;
        int& wait = StreakWait(layer_);
        int walks = wait / 2;
        for (int at = begin; at < end;) {
            length = std::min(length, end - at);
            if (walks == 0) {
                if (const std::optional<Argb> cover = CoverOf(at, at + length)) {
                    Add({at, at + length, SampleOfCover(*cover)}, runs);
                    at += length;
                    length *= 2;
                    wait = 1;
                    continue;
                }
                if (length > kStreakLanes) {
                    length = std::max(kStreakLanes, length / 4);
                    continue;
                }
                walks = wait;
                wait = std::min(2 * wait, kLongestWait);
            }
            const int count = std::min(kStreakLanes, end - at);
            AddStreaks(at, count, runs);
            at += count;
            --walks;
            length = kStreakLanes;
        }
    }

    // The streaks of pixels [at, at + count), at most kStreakLanes of them.
    void AddStreaks(int at, int count, std::vector<Run>& runs) const
    {
        StreakMeans means;
        walker_->WalkPixels(first_.X + at * step_, step_, y_, count, means);
        for (int i = 0; i < count; ++i) {
            const bool isWalked = (means.IsWalked >> i & 1) != 0;
            Add({at + i, at + i + 1, isWalked ? means[size_t(i)] : StreakAt(at + i)}, runs);
        }
    }

    std::optional<Argb> CoverOf(int begin, int end) const
    {
        // The hull of the streaks holds the end pixels' first grids: where one of them falls on
        // more than one cover, as they mostly do where the cel keeps changing, so does the hull.
        if (isBlurred_ && (!CoverOfExtent(layer_, FirstGridExtent(begin)) ||
                           !CoverOfExtent(layer_, FirstGridExtent(end - 1))))
            return std::nullopt;
        const std::optional<Extent> extent = ExtentOf(begin, end);
        return extent ? CoverOfExtent(layer_, *extent) : std::nullopt;
    }

    // Where the points of output pixels [begin, end) lie, if that can be bounded.
    std::optional<Extent> ExtentOf(int begin, int end) const
    {
        const float firstX = XOf(begin);
        const float lastX = XOf(end - 1);
        const AffineMatrix& m = layer_.Inverse;
        if (isBlurred_)
            return StreakExtent(firstX, lastX);
        if (isShift_) {
            const PointF a = cmTransformPoint({firstX, y_}, m);
            const PointF b = cmTransformPoint({lastX, y_}, m);
            if (!IsFinitePoint(a) || !IsFinitePoint(b))
                return std::nullopt;
            Extent extent = Extent::Of(a);
            extent.Include(Extent::Of(b));
            extent.Right += reach_;
            extent.Bottom += reach_;
            return extent;
        }
        const float right = lastX + reach_;
        const float bottom = y_ + reach_;
        const PointF corner = cmTransformPoint({firstX, y_}, m);
        if (!IsFinitePoint(corner))
            return std::nullopt;
        Extent extent = Extent::Of(corner);
        for (const PointF point :
             {PointF{right, y_}, PointF{firstX, bottom}, PointF{right, bottom}}) {
            const PointF mapped = cmTransformPoint(point, m);
            if (!IsFinitePoint(mapped))
                return std::nullopt;
            extent.Include(Extent::Of(mapped));
        }
        return extent;
    }

    GridSums GridAt(int index) const
    {
        const PointF pixel = {XOf(index), y_};
        const AffineMatrix& m = layer_.Inverse;
        if (isShift_) {
            const PointF corner = cmTransformPoint(pixel, m);
            if (const std::optional<GridSums> sums = SumOnSpanRows(corner, nullptr))
                return *sums;
            return SumGridOf(layer_, layer_.Samples, corner, nullptr);
        }
        if (const std::optional<GridSums> sums = SumOnSpanRows(pixel, &m))
            return *sums;
        if (isOnBlocks_) {
            if (const std::optional<GridSums> sums = SumOnBlock(layer_, Grids(), pixel.X))
                return *sums;
        }
        return SumGridOf(layer_, layer_.Samples, pixel, &m);
    }

    // Where the layer neither turns nor shears, and its rows do not move with x, the grids of all
    // pixels of the span fall on the same rows, which are found once.
    std::optional<GridSums> SumOnSpanRows(PointF corner, const AffineMatrix* m) const
    {
        if (!hasSpanRows_ || !(std::abs(corner.X) < kFiniteGrid) || !MakeSpanRows(corner, m))
            return std::nullopt;
        const AxisMap map = {corner, m};
        return SumOnRows(*layer_.Image, map.Columns(layer_, layer_.Samples), spanRows_);
    }

    // Whether the span's rows are known, from the grid of pixel x if they were not.
    bool MakeSpanRowsAt(int x) const
    {
        const PointF pixel = {XOf(x), y_};
        const AffineMatrix& m = layer_.Inverse;
        return isShift_ ? MakeSpanRows(cmTransformPoint(pixel, m), nullptr)
                        : MakeSpanRows(pixel, &m);
    }

    // Whether the span's rows are known, from a grid at a corner if they were not.
    bool MakeSpanRows(PointF corner, const AffineMatrix* m) const
    {
        if (!spanRows_.Rows.Size) {
            if (!(std::abs(corner.Y) < kFiniteGrid))
                return false;
            const AxisMap map = {corner, m};
            spanRows_ = GridRows(*layer_.Image, map.Rows(layer_, layer_.Samples));
        }
        return true;
    }

    // The grids of pixels [at, at + count) of a layer whose grids fall on the span's rows, at most
    // kBatch of them.
    GridBatch GridsAt(int at, int count) const
    {
#ifdef MOVRA_SPAN_WIDE
        const AffineMatrix& m = layer_.Inverse;
        const __m256i index =
            _mm256_add_epi32(_mm256_set1_epi32(at), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(
            _mm256_set1_epi32(first_.X), _mm256_mullo_epi32(index, _mm256_set1_epi32(step_))));
        // A shift maps the pixel first, and its grid's points not again.
        const __m256 cornerX =
            isShift_ ? _mm256_add_ps(_mm256_add_ps(Times(m[0], x), _mm256_set1_ps(m[1] * y_)),
                                     _mm256_set1_ps(m[2]))
                     : x;
        const PointF corner = isShift_ ? cmTransformPoint({XOf(at), y_}, m) : PointF{XOf(at), y_};
        const __m256 noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
        const __m256 isFinite =
            _mm256_cmp_ps(_mm256_and_ps(cornerX, noSign), _mm256_set1_ps(kFiniteGrid), _CMP_LT_OQ);
        if (_mm256_movemask_ps(isFinite) == 0xFF && MakeSpanRows(corner, isShift_ ? nullptr : &m))
            return SumBatchOnRows(layer_, spanRows_, cornerX, corner.Y, isShift_ ? nullptr : &m);
#endif
        GridBatch batch;
        for (int i = 0; i < count; ++i) {
            const GridSums sums = GridAt(at + i);
            batch.Means[size_t(i)] = sums.Mean(layer_.Samples * layer_.Samples);
            batch.IsOneCover |= unsigned(sums.IsOneCover) << i;
            const bool isAsBefore =
                i > 0 && IsSame(batch.Means[size_t(i)], batch.Means[size_t(i) - 1]);
            batch.IsAsBefore |= unsigned(isAsBefore) << i;
        }
        return batch;
    }

    LayerSample StreakAt(int index) const
    {
        const MotionStreak streak = cmMakeMotionStreak(layer_, {XOf(index), y_});
        PointF at = streak.Start;
        SampleSum sum;
        for (int i = 0; i < streak.StepCount && !IsPastTheImage(layer_, at, streak.Step); ++i) {
            // The points of a step's grid lie on a few pixels, which are each taken once.
            sum.Add(SampleGridOf(layer_, i < kSupersampledSteps ? layer_.Samples : 1, at, nullptr));
            at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
        }
        return sum.Mean(streak.StepCount);
    }

    // Where the grid of a pixel's first step lies: its streak starts where the pixel maps to.
    Extent FirstGridExtent(int index) const
    {
        const PointF at = cmTransformPoint({XOf(index), y_}, layer_.Inverse);
        return {at.X, at.Y, at.X + reach_, at.Y + reach_};
    }

    // Every point of one pixel's streak. Each step takes the same off a coordinate, and rounding
    // keeps the order, so the points run from the start to the last one. That is found by one
    // product, which differs from the last step's point by the rounding of each step and of its
    // own two operations, at most half a unit in the last place of the largest coordinate each.
    std::optional<Extent> ExtentOfStreak(const MotionStreak& streak) const
    {
        const PointF start = streak.Start;
        if (streak.StepCount <= 1) {
            if (streak.StepCount == 1 && !IsFinitePoint(start))
                return std::nullopt;
            return Extent{start.X, start.Y, start.X + reach_, start.Y + reach_};
        }
        const auto back = float(streak.StepCount - 1);
        const PointF last = {start.X - back * streak.Step.X, start.Y - back * streak.Step.Y};
        if (!IsFinitePoint(last) || !IsFinitePoint(start))
            return std::nullopt;
        Extent extent = Extent::Of(start);
        extent.Include(Extent::Of(last));
        const float size =
            std::max({std::abs(start.X), std::abs(start.Y), std::abs(last.X), std::abs(last.Y)}) +
            std::max(std::abs(streak.Step.X), std::abs(streak.Step.Y)) + 1;
        const float margin = float(streak.StepCount + 2) * 0x1p-23F * size;
        return Extent{extent.Left - margin, extent.Top - margin, extent.Right + reach_ + margin,
                      extent.Bottom + reach_ + margin};
    }

    // The streaks of the pixels between two lie in the hull of theirs, give or take the last step
    // and the rounding of many steps.
    std::optional<Extent> StreakExtent(float firstX, float lastX) const
    {
        const MotionStreak first = cmMakeMotionStreak(layer_, {firstX, y_});
        std::optional<Extent> extent = ExtentOfStreak(first);
        if (lastX == firstX || !extent)
            return extent;
        const MotionStreak last = cmMakeMotionStreak(layer_, {lastX, y_});
        const std::optional<Extent> lastExtent = ExtentOfStreak(last);
        // A streak that was cut short does not reach the hull's far side.
        if (!lastExtent || std::max(first.StepCount, last.StepCount) >= kMaxStreakSteps)
            return std::nullopt;
        extent->Include(*lastExtent);
        const float size = std::max(std::max(std::abs(extent->Left), std::abs(extent->Right)),
                                    std::max(std::abs(extent->Top), std::abs(extent->Bottom)));
        const float steps = float(std::max(first.StepCount, last.StepCount)) * 2 + 8;
        const float margin = 1.01F + (size + 1) * (1e-5F + steps * 2.4e-7F);
        return Extent{extent->Left - margin, extent->Top - margin, extent->Right + margin,
                      extent->Bottom + margin};
    }

    const CompositeLayer& layer_;
    MvPoint first_;
    int step_;
    float y_;
    float reach_;
    bool isShift_;
    bool isBlurred_;
    bool isNowhere_;
    bool isWholeShift_;
    bool isOnBlocks_; ///< Whether the grids of pixels are counted on the blocks they fall on.
    bool showsOpaquePixels_;
    mutable SpanGrids grids_; ///< Made for the first grid that is counted on blocks.
    bool hasSpanRows_;
    bool hasRightwardColumns_;  ///< The grids' columns, on the span's rows, rise with the pixel.
    mutable GridRows spanRows_; ///< Made for the first grid that lies on them.
    std::optional<StreakWalker> walker_; ///< For a streaked layer.
};

} // namespace
} // namespace movra::MOVRA_SPAN_SET
