// A layer's sample of one pixel's grid of points, as the plain functions take it, with integer
// sums: point by point, eight points at a time with AVX2, or, where the grid neither turns nor
// shears, each pixel under it once for the points on it.
//
// Included by layer_runs.inl inside its namespace.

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
