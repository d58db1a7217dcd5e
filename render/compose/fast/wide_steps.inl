// The sums of a step of eight motion streaks, one in each lane: its grid's points, which span
// less than a pixel each way, fall on two columns and two rows of the image, and each of those
// four pixels is counted for the points on it. Where the two pixels of each row of every lane lie
// inside the image, they are loaded as one 64-bit word, and each lane's four channels are weighed
// with one multiply-add of bytes into 16-bit sums. Elsewhere a lane holds two of a step's sums,
// alpha and green, red and blue.
//
// Built inside wide_streaks.inl, for AVX2.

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

// A grid's offsets, each in every lane, made once for a batch of streaks rather than at each step.
struct WideOffsets {
    explicit WideOffsets(const StreakGrid& grid)
    {
        for (size_t i = 0; i < grid.Offsets.size(); ++i)
            At[i] = _mm256_set1_ps(grid.Offsets[i]);
    }

    __m256 At[StreakGrid::kMostSamples];
};

// How many of the grid's N offsets from `start` fall on the index `first`.
template <int N>
[[gnu::always_inline]] inline __m256i OnFirstWide(const WideOffsets& offsets, __m256 start,
                                                  __m256i first)
{
    __m256i on = _mm256_set1_epi32(1);
    for (int i = 1; i < N; ++i) {
        const __m256 point = _mm256_add_ps(start, offsets.At[i]);
        on = _mm256_sub_epi32(on, _mm256_cmpeq_epi32(_mm256_cvttps_epi32(point), first));
    }
    return on;
}

// The same for starts above -1, whose first index `first` is their whole part or 0, and whose
// offsets fall on it while they are below `first + 1`: one comparison each.
template <int N>
[[gnu::always_inline]] inline __m256i OnFirstInside(const WideOffsets& offsets, __m256 start,
                                                    __m256i first)
{
    const __m256 next = _mm256_add_ps(_mm256_cvtepi32_ps(first), _mm256_set1_ps(1));
    __m256i on = _mm256_set1_epi32(1);
    for (int i = 1; i < N; ++i) {
        const __m256 point = _mm256_add_ps(start, offsets.At[i]);
        on = _mm256_sub_epi32(on, _mm256_castps_si256(_mm256_cmp_ps(point, next, _CMP_LT_OQ)));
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

// The prepared part's first column and row, as a point of the full image.
MvPoint OriginOf(const StreakGrid& grid)
{
    return {grid.Image.CropRect.Left, grid.Image.CropRect.Top};
}

// The lanes whose two columns and two rows all lie in the prepared part, with its first column
// and row at `origin`.
__m256i ArePairsInside(const StreakGrid& grid, __m256i column, __m256i row, MvPoint origin)
{
    const MvRect& crop = grid.Image.CropRect;
    return _mm256_and_si256(IsFromWide(column, origin.X, crop.Right - crop.Left - 2),
                            IsFromWide(row, origin.Y, crop.Bottom - crop.Top - 2));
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

// The pairs of pixels of eight lanes, each lane's two pixels as one 64-bit word: lanes 0, 1, 4
// and 5, then 2, 3, 6 and 7, as a 64-bit gather of each half's places gives them.
struct LanePairs {
    __m256i Even;
    __m256i Odd;
};

// The pairs at the lanes' places, and at those a row below. They are loaded one by one, each
// place taken out of the vector once for both rows: on some processors a gather of four 64-bit
// words waits about twice as long as the four loads.
[[gnu::always_inline]] inline std::array<LanePairs, 2> PairsAt(const StreakGrid& grid,
                                                               __m256i offsets)
{
    alignas(32) std::array<uint32_t, 8> at;
    _mm256_store_si256(reinterpret_cast<__m256i*>(at.data()), offsets);
    const auto* top = reinterpret_cast<const unsigned char*>(grid.Base);
    const unsigned char* below = top + grid.RowBytes;
    const auto four = [&](const unsigned char* row, size_t lane) {
        const auto pair = [&](size_t of) {
            return _mm_castsi128_pd(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[of])));
        };
        const auto next = [&](__m128d low, size_t of) {
            return _mm_castpd_si128(
                _mm_loadh_pd(low, reinterpret_cast<const double*>(row + at[of])));
        };
        return _mm256_inserti128_si256(_mm256_castsi128_si256(next(pair(lane), lane + 1)),
                                       next(pair(lane + 4), lane + 5), 1);
    };
    return {{{four(top, 0), four(top, 2)}, {four(below, 0), four(below, 2)}}};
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
    __m256i levels[2] = {zero, zero};
    __m256i painted[2] = {zero, zero};
    const bool isPainted = grid.IsPainted;
    const auto [top, below] = PairsAt(grid, offset);
    AddPairs(top.Even, _mm256_unpacklo_epi32(weights.First, weights.Next), isPainted, levels[0],
             painted[0]);
    AddPairs(top.Odd, _mm256_unpackhi_epi32(weights.First, weights.Next), isPainted, levels[1],
             painted[1]);
    AddPairs(below.Even, _mm256_unpacklo_epi32(weights.FirstBelow, weights.NextBelow), isPainted,
             levels[0], painted[0]);
    AddPairs(below.Odd, _mm256_unpackhi_epi32(weights.FirstBelow, weights.NextBelow), isPainted,
             levels[1], painted[1]);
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

// The sums of eight steps' grids of N x N points, each on two columns and two rows.
template <int N>
[[gnu::always_inline]] inline WideSums GridWide(const StreakGrid& grid, const WideOffsets& offsets,
                                                __m256 x, __m256 y, __m256i isOn)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i n = _mm256_set1_epi32(N);
    const __m256i column = _mm256_cvttps_epi32(x);
    const __m256i row = _mm256_cvttps_epi32(y);
    const __m256i down = OnFirstWide<N>(offsets, y, row);
    const __m256i downNext = _mm256_sub_epi32(n, down);
    // Lanes that are off weigh nothing.
    const __m256i onFirst = OnFirstWide<N>(offsets, x, column);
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
        const __m256i isOut = _mm256_andnot_si256(
            ArePairsInside(grid, wrappedColumn, wrappedRow, OriginOf(grid)), isOn);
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

// The places of the lanes' pixels, at columns and rows inside the prepared part, from its first,
// which is at `origin`.
[[gnu::always_inline]] inline __m256i OffsetsInside(const StreakGrid& grid, __m256i column,
                                                    __m256i row, MvPoint origin)
{
    return _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_sub_epi32(row, _mm256_set1_epi32(origin.Y)),
                           _mm256_set1_epi32(grid.RowBytes)),
        _mm256_slli_epi32(_mm256_sub_epi32(column, _mm256_set1_epi32(origin.X)), 2));
}

// The sums of eight steps' grids of N x N points, for a batch of streaks whose every step lies
// inside the prepared part, or inside one tile of it, whose first pixel is at `origin`
// (WideWalk::IsInside): no place is looked at, and lanes that are off read pixels that are there
// and weigh them nothing. A lane's weights for its first and its next column are two bytes of a
// 16-bit word, times the points on each row, and each pair of pixels is weighed with them at once.
template <int N, bool kIsPainted>
[[gnu::always_inline]] inline WideSums GridInside(const StreakGrid& grid,
                                                  const WideOffsets& offsets, __m256 x, __m256 y,
                                                  __m256i isOn, MvPoint origin)
{
    const __m256i n = _mm256_set1_epi32(N);
    const __m256i column = _mm256_cvttps_epi32(x);
    const __m256i row = _mm256_cvttps_epi32(y);
    // A tile before the first holds coordinates below -1, whose whole part is taken towards 0.
    const __m256i across =
        origin.X < 0 ? OnFirstWide<N>(offsets, x, column) : OnFirstInside<N>(offsets, x, column);
    const __m256i down =
        origin.Y < 0 ? OnFirstWide<N>(offsets, y, row) : OnFirstInside<N>(offsets, y, row);
    const __m256i columns = _mm256_and_si256(
        isOn, _mm256_or_si256(across, _mm256_slli_epi32(_mm256_sub_epi32(n, across), 8)));
    // No product of the counts, at most 8 each, reaches the next byte.
    const __m256i weights[2] = {_mm256_mullo_epi16(columns, down),
                                _mm256_mullo_epi16(columns, _mm256_sub_epi32(n, down))};
    const std::array<LanePairs, 2> rowPairs =
        PairsAt(grid, OffsetsInside(grid, column, row, origin));
    // A pixel's bytes beside those of the next; each lane's weights beside each other, for each
    // channel; and, to count the painted points, each weight in 32 bits.
    const __m256i byChannel =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i spread[2] = {_mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0,
                                                1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5),
                               _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12,
                                                13, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13,
                                                12, 13)};
    const __m256i apart[2] = {
        _mm256_setr_epi8(0, -1, -1, -1, 1, -1, -1, -1, 4, -1, -1, -1, 5, -1, -1, -1, 0, -1, -1, -1,
                         1, -1, -1, -1, 4, -1, -1, -1, 5, -1, -1, -1),
        _mm256_setr_epi8(8, -1, -1, -1, 9, -1, -1, -1, 12, -1, -1, -1, 13, -1, -1, -1, 8, -1, -1,
                         -1, 9, -1, -1, -1, 12, -1, -1, -1, 13, -1, -1, -1)};
    const __m256i zero = _mm256_setzero_si256();
    // Lanes 0, 1, 4 and 5 in the first half, 2, 3, 6 and 7 in the second.
    __m256i levels[2] = {zero, zero};
    __m256i painted[2] = {zero, zero};
    for (size_t r = 0; r < 2; ++r) {
        const __m256i pairs[2] = {rowPairs[r].Even, rowPairs[r].Odd};
        for (size_t half = 0; half < 2; ++half) {
            __m256i pixels = pairs[half];
            if constexpr (!kIsPainted) {
                // Pixels that cover nothing add nothing at all.
                const __m256i isPainted = IsPaintedWide(pixels);
                pixels = _mm256_and_si256(pixels, isPainted);
                painted[half] = _mm256_add_epi32(
                    painted[half],
                    _mm256_and_si256(isPainted, _mm256_shuffle_epi8(weights[r], apart[half])));
            }
            levels[half] = _mm256_add_epi16(
                levels[half], _mm256_maddubs_epi16(_mm256_shuffle_epi8(pixels, byChannel),
                                                   _mm256_shuffle_epi8(weights[r], spread[half])));
        }
    }
    // Each lane's 64 bits hold alpha and red, then green and blue.
    const __m256 first = _mm256_castsi256_ps(levels[0]);
    const __m256 second = _mm256_castsi256_ps(levels[1]);
    const __m256i alphaRed =
        _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i greenBlue =
        _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    // In an image whose every pixel covers something, every point of a lane that is on does.
    return {_mm256_and_si256(alphaRed, low), _mm256_srli_epi32(alphaRed, 16),
            _mm256_and_si256(greenBlue, low), _mm256_srli_epi32(greenBlue, 16),
            kIsPainted ? _mm256_and_si256(isOn, _mm256_set1_epi32(N * N))
                       : _mm256_hadd_epi32(painted[0], painted[1])};
}

// The pixels of eight single points inside the prepared part, or one tile of it, whose first
// pixel is at `origin`, and the lanes that are on and painted.
template <bool kIsPainted>
[[gnu::always_inline]] inline __m256i PointsInside(const StreakGrid& grid, __m256 x, __m256 y,
                                                   __m256i isOn, MvPoint origin, __m256i& isPainted)
{
    const __m256i pixel = _mm256_i32gather_epi32(
        grid.Base, OffsetsInside(grid, _mm256_cvttps_epi32(x), _mm256_cvttps_epi32(y), origin), 1);
    isPainted = kIsPainted ? isOn : _mm256_and_si256(isOn, IsPaintedWide(pixel));
    return pixel;
}
