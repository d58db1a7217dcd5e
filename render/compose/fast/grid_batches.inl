// The grids of eight neighbouring pixels of a span, where the layer neither turns nor shears and
// its rows do not move along the span: every grid falls on the span's rows, so only their columns
// differ. With AVX2 the eight are summed side by side, a pixel in each lane; the integer sums are
// those of the points one by one, and the means are divided as the plain grid divides them.
//
// Included by layer_runs.inl inside its namespace, after the grid's sums and rows.

/// How many pixels' grids are summed side by side.
constexpr int kBatch = 8;

// The means of a batch of grids; which of them lie on one cover, and which have the mean of the
// one before, a bit for each.
struct GridBatch {
    std::array<LayerSample, kBatch> Means;
    unsigned IsOneCover = 0;
    unsigned IsAsBefore = 0;
};

#ifdef MOVRA_SPAN_WIDE
// The rests of whole indexes along an axis tiled with a period, as ToIndex finds them; lanes that
// are not whole may hold any. A batch's grids lie close together, mostly within two periods from
// the start of a tile, which is found once for the batch: their rests are their distances from it,
// less a period where that is more. Elsewhere they are divided.
__m256i RestOf(__m256i index, __m256i isWhole, int period, std::optional<int>& tile)
{
    constexpr int kMostPeriod = 1 << 29;
    if (!tile && period <= kMostPeriod) {
        const int low = LowestLane(_mm256_blendv_epi8(_mm256_set1_epi32(INT_MAX), index, isWhole));
        const int64_t start = int64_t(low) - (low % period + period) % period;
        if (start >= INT_MIN)
            tile = int(start);
    }
    if (tile) {
        // The difference of any two ints fits in an unsigned int, which is compared here.
        const __m256i from = _mm256_sub_epi32(index, _mm256_set1_epi32(*tile));
        const __m256i most = _mm256_set1_epi32(2 * period - 1);
        const __m256i isNear = _mm256_cmpeq_epi32(_mm256_min_epu32(from, most), from);
        const __m256i isTaken =
            _mm256_or_si256(isNear, _mm256_xor_si256(isWhole, _mm256_set1_epi32(-1)));
        if (_mm256_movemask_ps(_mm256_castsi256_ps(isTaken)) == 0xFF) {
            const __m256i isPast = _mm256_cmpgt_epi32(from, _mm256_set1_epi32(period - 1));
            return _mm256_sub_epi32(from, _mm256_and_si256(isPast, _mm256_set1_epi32(period)));
        }
    }
    // The quotient in double is never rounded up to the next whole number, and the rest is
    // exact.
    const __m256d divisor = _mm256_set1_pd(double(period));
    const auto rest = [divisor](__m128i half) {
        const __m256d value = _mm256_cvtepi32_pd(half);
        const __m256d tiles = _mm256_floor_pd(_mm256_div_pd(value, divisor));
        return _mm256_cvttpd_epi32(_mm256_sub_pd(value, _mm256_mul_pd(tiles, divisor)));
    };
    return _mm256_setr_m128i(rest(_mm256_castsi256_si128(index)),
                             rest(_mm256_extracti128_si256(index, 1)));
}

// The image columns of eight grids' columns of points at x, mapped as AxisMap maps them, as
// ToIndex finds them: -1 where no int holds the coordinate.
__m256i ColumnsOf(__m256 x, const AffineMatrix* m, float cornerY, bool isTiled, int period,
                  std::optional<int>& tile)
{
    if (m) {
        x = _mm256_add_ps(_mm256_add_ps(Times((*m)[0], x), _mm256_set1_ps((*m)[1] * cornerY)),
                          _mm256_set1_ps((*m)[2]));
    }
    const __m256i isWhole = IsWhole(x);
    __m256i index = _mm256_cvttps_epi32(x);
    if (isTiled)
        index = RestOf(index, isWhole, period, tile);
    return _mm256_blendv_epi8(_mm256_set1_epi32(-1), index, isWhole);
}

// The image columns that a batch's grids take, with how many points of a grid's row fall on
// each, in lanes.
struct BatchColumns {
    // Arrays of vectors are not std::arrays, whose template drops the vectors' alignment.
    __m256i Index[AxisRuns::kMost];
    __m256i Times[AxisRuns::kMost];
    int Size = 0;
};

// Where a grid's row spans a few columns, each is taken once, for the points on it.
BatchColumns CountColumns(const __m256i (&points)[AxisRuns::kMost], int n)
{
    BatchColumns columns;
    const __m256i low = _mm256_min_epi32(points[0], points[size_t(n) - 1]);
    const __m256i high = _mm256_max_epi32(points[0], points[size_t(n) - 1]);
    // The difference of any two ints fits in an unsigned int.
    const unsigned widest = unsigned(HighestLane(_mm256_sub_epi32(high, low)));
    if (widest < unsigned(n)) {
        columns.Size = int(widest) + 1;
        __m256i counted = _mm256_setzero_si256();
        for (size_t k = 0; k < size_t(columns.Size); ++k) {
            const __m256i index = _mm256_add_epi32(low, _mm256_set1_epi32(int(k)));
            __m256i times = _mm256_setzero_si256();
            for (size_t j = 0; j < size_t(n); ++j)
                times = _mm256_sub_epi32(times, _mm256_cmpeq_epi32(points[j], index));
            columns.Index[k] = index;
            columns.Times[k] = times;
            counted = _mm256_add_epi32(counted, times);
        }
        // Columns that do not rise or fall with the points are taken a point at a time.
        const __m256i isAll = _mm256_cmpeq_epi32(counted, _mm256_set1_epi32(n));
        if (_mm256_movemask_ps(_mm256_castsi256_ps(isAll)) == 0xFF)
            return columns;
    }
    columns.Size = n;
    std::copy_n(points, n, columns.Index);
    std::fill_n(columns.Times, n, _mm256_set1_epi32(1));
    return columns;
}

// The sums of eight grids, in lanes. Each lane holds two sums in its halves, alpha and green, red
// and blue: a grid of n x n points adds up to 64 x 255, which a half holds.
struct BatchSums {
    // Written out, since a constructor made by the compiler is not built for the wider set.
    BatchSums()
        : AlphaGreen(_mm256_setzero_si256()), RedBlue(AlphaGreen), Painted(AlphaGreen),
          OtherCovers(AlphaGreen), FirstCover(AlphaGreen)
    {}

    __m256i AlphaGreen;
    __m256i RedBlue;
    __m256i Painted;
    __m256i OtherCovers; ///< Lanes with a point whose cover is not the first one's.
    __m256i FirstCover;

    // Eight pixels, each for `times` points; a lane of no times adds nothing. Pixels hold the
    // bytes A, R, G, B.
    void Add(__m256i pixel, __m256i times)
    {
        const __m256i isPainted = _mm256_cmpgt_epi32(
            _mm256_and_si256(pixel, _mm256_set1_epi32(0xFF)), _mm256_setzero_si256());
        const __m256i painted = _mm256_and_si256(pixel, isPainted);
        const __m256i halves = _mm256_set1_epi32(0x00FF00FF);
        const __m256i timesTwice = _mm256_or_si256(times, _mm256_slli_epi32(times, 16));
        AlphaGreen = _mm256_add_epi16(
            AlphaGreen, _mm256_mullo_epi16(_mm256_and_si256(painted, halves), timesTwice));
        RedBlue = _mm256_add_epi16(
            RedBlue, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(painted, 8), halves),
                                        timesTwice));
        Painted = _mm256_add_epi32(Painted, _mm256_and_si256(isPainted, times));
        Note(painted, _mm256_cmpgt_epi32(times, _mm256_setzero_si256()));
    }

    void Note(__m256i cover, __m256i isCounted)
    {
        OtherCovers = _mm256_or_si256(
            OtherCovers, _mm256_andnot_si256(_mm256_cmpeq_epi32(cover, FirstCover), isCounted));
    }

    // Each lane's mean over n x n points, as GridSums::Mean takes it.
    void Mean(int n, GridBatch& batch) const
    {
        const EightMeans means(AlphaGreen, RedBlue, Painted, float(n * n));
        const __m256i before = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
        __m256 isAsBefore = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        for (const __m256 channel : means.Channels)
            isAsBefore = _mm256_and_ps(
                isAsBefore,
                _mm256_cmp_ps(channel, _mm256_permutevar8x32_ps(channel, before), _CMP_EQ_OQ));
        batch.Means = means.Samples();
        batch.IsAsBefore = unsigned(_mm256_movemask_ps(isAsBefore)) & ~1U;
        batch.IsOneCover =
            ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(OtherCovers))) & ((1U << kBatch) - 1);
    }
};

// Eight pixels of a row of the image at columns in lanes; those outside the prepared part, and
// lanes not asked for, are empty.
__m256i GatherRow(const LayerImage& image, const Argb* row, __m256i column, __m256i isAsked)
{
    const MvRect& crop = image.CropRect;
    const __m256i isInside = _mm256_and_si256(IsWithin(column, crop.Left, crop.Right), isAsked);
    const __m256i offset =
        _mm256_slli_epi32(_mm256_sub_epi32(column, _mm256_set1_epi32(crop.Left)), 2);
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(row),
                                       offset, isInside, 1);
}

// Reads the pixels of a batch's points from each of its rows. Where all of the points lie inside
// the prepared part, within 16 columns of each other, as they do where the layer is not shrunk
// much, the row's pixels there are loaded as they lie and each lane picks its own; elsewhere they
// are gathered.
class RowReader {
public:
    RowReader(const LayerImage& image, const __m256i (&points)[AxisRuns::kMost], int n)
        : image_(image), first_(_mm256_setzero_si256()), second_(first_)
    {
        __m256i low = points[0];
        __m256i high = points[0];
        for (size_t j = 1; j < size_t(n); ++j) {
            low = _mm256_min_epi32(low, points[j]);
            high = _mm256_max_epi32(high, points[j]);
        }
        const MvRect& crop = image.CropRect;
        const int lowest = LowestLane(low);
        const int highest = HighestLane(high);
        if (lowest < crop.Left || highest >= crop.Right)
            return;
        const int width = highest - lowest < kBatch ? kBatch : 2 * kBatch;
        if (highest - lowest < 2 * kBatch && crop.Right - crop.Left >= width) {
            width_ = width;
            start_ = std::min(lowest, crop.Right - width);
        }
    }

    void Read(const Argb* row)
    {
        row_ = row;
        if (width_ == 0)
            return;
        const Argb* at = row + (start_ - image_.CropRect.Left);
        first_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        if (width_ > kBatch)
            second_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kBatch));
    }

    // The pixels of the row read last at columns in lanes: those of lanes not asked for count for
    // nothing, and may be any.
    __m256i At(__m256i column, __m256i isAsked) const
    {
        if (width_ == 0)
            return GatherRow(image_, row_, column, isAsked);
        const __m256i index = _mm256_sub_epi32(column, _mm256_set1_epi32(start_));
        const __m256i pixel = _mm256_permutevar8x32_epi32(first_, index);
        if (width_ == kBatch)
            return pixel;
        return _mm256_blendv_epi8(pixel, _mm256_permutevar8x32_epi32(second_, index),
                                  _mm256_cmpgt_epi32(index, _mm256_set1_epi32(kBatch - 1)));
    }

private:
    const LayerImage& image_;
    int width_ = 0; ///< Of the pixels loaded from each row; none where they are gathered.
    int start_ = 0;
    const Argb* row_ = nullptr;
    __m256i first_;
    __m256i second_;
};

// The grids at eight corners along x, whose columns are mapped through m (none for a shift).
GridBatch SumBatchOnRows(const CompositeLayer& layer, const GridRows& rows, __m256 cornerX,
                         float cornerY, const AffineMatrix* m)
{
    const LayerImage& image = *layer.Image;
    const int n = layer.Samples;
    __m256i points[AxisRuns::kMost];
    const float step = 1.0F / float(n);
    float offset = 0;
    std::optional<int> tile; // Where the layer tiles along x, of the first points.
    for (size_t j = 0; j < size_t(n); ++j, offset += step) {
        points[j] = ColumnsOf(_mm256_add_ps(cornerX, _mm256_set1_ps(offset)), m, cornerY,
                              layer.TilesX, image.FullWidth, tile);
    }
    const BatchColumns columns = CountColumns(points, n);
    RowReader reader(image, points, n);
    const __m256i all = _mm256_set1_epi32(-1);
    BatchSums sums;
    for (size_t r = 0; r < size_t(rows.Rows.Size); ++r) {
        const Argb* row = rows.Pixels[r];
        if (!row) {
            sums.Note(_mm256_setzero_si256(), all);
            continue;
        }
        reader.Read(row);
        if (r == 0) {
            const __m256i first = reader.At(points[0], all);
            sums.FirstCover = _mm256_and_si256(
                first, _mm256_cmpgt_epi32(_mm256_and_si256(first, _mm256_set1_epi32(0xFF)),
                                          _mm256_setzero_si256()));
        }
        const __m256i rowTimes = _mm256_set1_epi32(rows.Rows.Count[r]);
        for (size_t k = 0; k < size_t(columns.Size); ++k) {
            const __m256i times = columns.Times[k];
            const __m256i pixel =
                reader.At(columns.Index[k], _mm256_cmpgt_epi32(times, _mm256_setzero_si256()));
            sums.Add(pixel, _mm256_mullo_epi32(times, rowTimes));
        }
    }
    GridBatch batch;
    sums.Mean(n, batch);
    return batch;
}
#endif
