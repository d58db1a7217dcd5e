// A turned or sheared grid of one pixel falls, where the layer is not shrunk much, on a block of
// two or three pixels a side. Its points are mapped as the plain grid maps them and counted by the
// pixel of the block that each falls on; then each pixel is taken once, for as many points as it
// has. The integer sums are those of the points one by one.
//
// Included by layer_runs.inl inside its namespace, after the grid's sums and points.

/// The widest block, in pixels, that a grid is counted on.
constexpr int kBlockSide = 3;

/// The most points a side of a grid that is counted on a block.
constexpr int kMostSide = 8;

// The offsets of an n x n grid's points, as the plain grid adds them up, in the order of its
// points; past the last, the offsets of the first.
struct GridOffsets {
    explicit GridOffsets(int n) : Side(n), Count(n * n)
    {
        const GridPoints points(n, {0, 0});
        std::copy_n(points.X.begin(), Count, Across.begin());
        std::copy_n(points.Y.begin(), Count, Down.begin());
    }

    int Side;
    int Count;
    std::array<float, GridPoints::kMost + 8> Across = {};
    std::array<float, GridPoints::kMost + 8> Down = {};
};

const GridOffsets& GridOffsetsOf(int n)
{
    static const std::array<GridOffsets, 9> all = {GridOffsets(0), GridOffsets(1), GridOffsets(2),
                                                   GridOffsets(3), GridOffsets(4), GridOffsets(5),
                                                   GridOffsets(6), GridOffsets(7), GridOffsets(8)};
    return all[size_t(n)];
}

// The grids of the pixels of a span, through a turned matrix. What each point's offset down adds to
// its mapped coordinates is the same at every pixel, so it is multiplied out once: the points are
// still mapped with the plain operations, in the plain order.
struct SpanGrids {
    void Make(int n, float y, const AffineMatrix& matrix)
    {
        Offsets = &GridOffsetsOf(n);
        M = matrix;
        for (size_t i = 0; i < XOfDown.size(); ++i) {
            const float down = y + Offsets->Down[i];
            XOfDown[i] = M[1] * down;
            YOfDown[i] = M[4] * down;
        }
    }

    const GridOffsets* Offsets = nullptr; ///< None until made.
    AffineMatrix M = {};
    std::array<float, GridPoints::kMost + 8> XOfDown;
    std::array<float, GridPoints::kMost + 8> YOfDown;
};

// The block that a grid's points fall on: its corner and size, and how many points fall on each of
// its pixels, row by row.
struct GridBlock {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::array<int, kBlockSide* kBlockSide> Times = {};
};

// Takes each pixel of the block once, for the points on it. Pixels outside the prepared part
// cover nothing.
GridSums SumBlock(const LayerImage& image, const GridBlock& block)
{
    const MvRect& crop = image.CropRect;
    GridSums sums;
    for (int r = 0; r < kBlockSide && r < block.Height; ++r) {
        const int y = block.Top + r;
        const bool isRowInside = y >= crop.Top && y < crop.Bottom;
        for (int c = 0; c < kBlockSide && c < block.Width; ++c) {
            const int times = block.Times[size_t(r) * kBlockSide + size_t(c)];
            if (times == 0)
                continue;
            const int x = block.Left + c;
            if (isRowInside && x >= crop.Left && x < crop.Right)
                sums.Add(image.Lock.ArgbRow(y - crop.Top)[size_t(x - crop.Left)], times);
            else
                sums.Note(kNoCover);
        }
    }
    return sums;
}

// The whole indexes of a grid's points, in the order of its points.
struct GridIndexes {
    alignas(32) std::array<int, GridPoints::kMost + 8> Column;
    alignas(32) std::array<int, GridPoints::kMost + 8> Row;
};

// The size of a block from its first and last index; none when it is too wide.
std::optional<int> SideOf(int low, int high)
{
    // The difference of any two ints fits in an unsigned int.
    const unsigned side = unsigned(high) - unsigned(low) + 1;
    return side <= unsigned(kBlockSide) ? std::optional(int(side)) : std::nullopt;
}

#ifdef MOVRA_SPAN_WIDE
int LowestLane(__m256i lanes)
{
    __m128i half = _mm_min_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    return _mm_cvtsi128_si32(_mm_min_epi32(half, _mm_shuffle_epi32(half, 0xB1)));
}

int HighestLane(__m256i lanes)
{
    __m128i half = _mm_max_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    half = _mm_max_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    return _mm_cvtsi128_si32(_mm_max_epi32(half, _mm_shuffle_epi32(half, 0xB1)));
}

// The cells of the block that eight points fall on, numbered row by row; -1 for lanes past the
// last point.
__m256i CellsOf(const GridIndexes& at, size_t first, int count, const GridBlock& block)
{
    const __m256i column = _mm256_load_si256(reinterpret_cast<const __m256i*>(&at.Column[first]));
    const __m256i row = _mm256_load_si256(reinterpret_cast<const __m256i*>(&at.Row[first]));
    const __m256i down = _mm256_sub_epi32(row, _mm256_set1_epi32(block.Top));
    const __m256i cell = _mm256_add_epi32(_mm256_sub_epi32(column, _mm256_set1_epi32(block.Left)),
                                          _mm256_mullo_epi32(down, _mm256_set1_epi32(kBlockSide)));
    const __m256i isPast = _mm256_cmpgt_epi32(
        _mm256_set1_epi32(int(first) + 1),
        _mm256_sub_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    return _mm256_or_si256(cell, isPast);
}

// The block of a grid mapped through a matrix, eight points at a time; none when a point has no
// whole index or the block is too wide.
std::optional<GridBlock> BlockOf(const SpanGrids& grids, float pixelX)
{
    const GridOffsets& grid = *grids.Offsets;
    const AffineMatrix& m = grids.M;
    const auto count = size_t(grid.Count);
    GridIndexes at;
    __m256i isWhole = _mm256_set1_epi32(-1);
    __m256i left = _mm256_set1_epi32(INT_MAX);
    __m256i top = left;
    __m256i right = _mm256_set1_epi32(INT_MIN);
    __m256i bottom = right;
    // Points past the last repeat the first, up to a whole number of 32.
    for (size_t i = 0; i < (count + 31) / 32 * 32; i += 8) {
        const __m256 across =
            _mm256_add_ps(_mm256_set1_ps(pixelX), _mm256_loadu_ps(&grid.Across[i]));
        const __m256 x =
            _mm256_add_ps(_mm256_add_ps(Times(m[0], across), _mm256_loadu_ps(&grids.XOfDown[i])),
                          _mm256_set1_ps(m[2]));
        const __m256 y =
            _mm256_add_ps(_mm256_add_ps(Times(m[3], across), _mm256_loadu_ps(&grids.YOfDown[i])),
                          _mm256_set1_ps(m[5]));
        isWhole = _mm256_and_si256(isWhole, _mm256_and_si256(IsWhole(x), IsWhole(y)));
        const __m256i column = _mm256_cvttps_epi32(x);
        const __m256i row = _mm256_cvttps_epi32(y);
        left = _mm256_min_epi32(left, column);
        right = _mm256_max_epi32(right, column);
        top = _mm256_min_epi32(top, row);
        bottom = _mm256_max_epi32(bottom, row);
        _mm256_store_si256(reinterpret_cast<__m256i*>(&at.Column[i]), column);
        _mm256_store_si256(reinterpret_cast<__m256i*>(&at.Row[i]), row);
    }
    if (_mm256_movemask_ps(_mm256_castsi256_ps(isWhole)) != 0xFF)
        return std::nullopt;
    GridBlock block;
    block.Left = LowestLane(left);
    block.Top = LowestLane(top);
    const std::optional<int> width = SideOf(block.Left, HighestLane(right));
    const std::optional<int> height = SideOf(block.Top, HighestLane(bottom));
    if (!width || !height)
        return std::nullopt;
    block.Width = *width;
    block.Height = *height;
    // The cells of 32 points at a time, a byte each, in some order of their own: only how many
    // fall on each cell counts.
    for (size_t i = 0; i < count; i += 32) {
        const __m256i cells =
            _mm256_packs_epi16(_mm256_packs_epi32(CellsOf(at, i, grid.Count, block),
                                                  CellsOf(at, i + 8, grid.Count, block)),
                               _mm256_packs_epi32(CellsOf(at, i + 16, grid.Count, block),
                                                  CellsOf(at, i + 24, grid.Count, block)));
        for (int r = 0; r < block.Height; ++r) {
            for (int c = 0; c < block.Width; ++c) {
                const int cell = r * kBlockSide + c;
                const __m256i isOn = _mm256_cmpeq_epi8(cells, _mm256_set1_epi8(char(cell)));
                block.Times[size_t(cell)] += std::popcount(uint32_t(_mm256_movemask_epi8(isOn)));
            }
        }
    }
    return block;
}
#else
// The same, a point at a time.
std::optional<GridBlock> BlockOf(const SpanGrids& grids, float pixelX)
{
    const GridOffsets& grid = *grids.Offsets;
    const AffineMatrix& m = grids.M;
    const auto count = size_t(grid.Count);
    constexpr float kIntegerEnd = 0x1p31F;
    GridIndexes at;
    for (size_t i = 0; i < count; ++i) {
        const float across = pixelX + grid.Across[i];
        const float x = m[0] * across + grids.XOfDown[i] + m[2];
        const float y = m[3] * across + grids.YOfDown[i] + m[5];
        if (!(std::abs(x) < kIntegerEnd && std::abs(y) < kIntegerEnd))
            return std::nullopt;
        at.Column[i] = int(x);
        at.Row[i] = int(y);
    }
    const auto [left, right] = std::minmax_element(at.Column.begin(), at.Column.begin() + count);
    const auto [top, bottom] = std::minmax_element(at.Row.begin(), at.Row.begin() + count);
    const std::optional<int> width = SideOf(*left, *right);
    const std::optional<int> height = SideOf(*top, *bottom);
    if (!width || !height)
        return std::nullopt;
    GridBlock block = {*left, *top, *width, *height};
    for (size_t i = 0; i < count; ++i)
        ++block.Times[size_t(at.Row[i] - block.Top) * kBlockSide +
                      size_t(at.Column[i] - block.Left)];
    return block;
}
#endif

// Whether a layer's grids can be counted on blocks.
bool IsCountedOnBlocks(const CompositeLayer& layer)
{
    return !layer.TilesX && !layer.TilesY && layer.Samples <= kMostSide;
}

// The sums of the grid of a pixel of the span, when it lies on a small block.
std::optional<GridSums> SumOnBlock(const CompositeLayer& layer, const SpanGrids& grids,
                                   float pixelX)
{
    const std::optional<GridBlock> block = BlockOf(grids, pixelX);
    return block ? std::optional(SumBlock(*layer.Image, *block)) : std::nullopt;
}

/// How many neighbouring pixels' grids are counted on their blocks together.
constexpr int kBlockLanes = 8;

/// How many pixels' grids are looked at on their blocks before the stretches are tried again.
constexpr int kBlockChunk = 32;

/// Where the grids of neighbouring pixels lie along the span, one lane each.
using LaneXs = std::array<float, kBlockLanes>;

// The samples of the grids of neighbouring pixels of a span, where each lies on a small block.
struct BlockMeans {
    std::array<LayerSample, kBlockLanes> Means = {};
    unsigned IsSummed = 0; ///< A bit for each pixel whose grid lies on a block, from the first.
};

// The covers of the grids of neighbouring pixels of a span whose whole block has one cover.
struct BlockCovers {
    std::array<Argb, kBlockLanes> Covers = {};
    unsigned IsOneCover = 0; ///< A bit for each such pixel, from the first.
    unsigned IsAsBefore = 0; ///< A bit for each pixel after the first with the cover before it.
};

// Where the grids of a chunk of pixels have a block of one cover, and the pixels whose grids are
// counted instead.
struct ChunkCovers {
    std::array<Argb, kBlockChunk> Covers; ///< Of each pixel whose block has one.
    uint64_t IsUniform = 0;               ///< A bit for each pixel whose block has one cover.
    uint64_t IsAsBefore = 0;              ///< A bit for each with the cover of the pixel before.
    std::array<int, kBlockChunk> Counted; ///< The others, in their order.
    int CountedSize = 0;
};

// A chunk's counted grids as they are reached, and the means of the batch of the last.
struct CountedMeans {
    const ChunkCovers& Chunk;
    BlockMeans Means = {};
    int Next = 0; ///< Of the counted, the one reached next.
};

#ifdef MOVRA_SPAN_WIDE
// Where one point of the grids of eight pixels falls.
struct WidePoint {
    __m256i Column;
    __m256i Row;
    __m256i HasIndex; ///< Lanes where both coordinates have a whole number that an int holds.
};

// The grids of eight pixels of a span. What a point's offset across adds to its mapped coordinates
// is the same in each row of a grid, so it is multiplied out once a column: the points are still
// mapped with the plain operations, in the plain order.
struct WideGrids {
    WideGrids(const SpanGrids& grids, __m256 pixelX)
        : Grids(grids), Side(size_t(grids.Offsets->Side))
    {
        const AffineMatrix& m = grids.M;
        for (size_t c = 0; c < Side; ++c) {
            const __m256 across = _mm256_add_ps(pixelX, _mm256_set1_ps(grids.Offsets->Across[c]));
            XOfAcross[c] = Times(m[0], across);
            YOfAcross[c] = Times(m[3], across);
        }
    }

    WidePoint At(size_t row, size_t column) const
    {
        const AffineMatrix& m = Grids.M;
        const size_t point = row * Side + column;
        const __m256 x =
            _mm256_add_ps(_mm256_add_ps(XOfAcross[column], _mm256_set1_ps(Grids.XOfDown[point])),
                          _mm256_set1_ps(m[2]));
        const __m256 y =
            _mm256_add_ps(_mm256_add_ps(YOfAcross[column], _mm256_set1_ps(Grids.YOfDown[point])),
                          _mm256_set1_ps(m[5]));
        return {_mm256_cvttps_epi32(x), _mm256_cvttps_epi32(y),
                _mm256_and_si256(IsWhole(x), IsWhole(y))};
    }

    const SpanGrids& Grids;
    size_t Side;
    // Of each column; a std::array would lose the vectors' alignment.
    __m256 XOfAcross[kMostSide];
    __m256 YOfAcross[kMostSide];
};

// The lanes whose last index is at most `side` - 1 past the first.
__m256i IsNarrow(__m256i low, __m256i high, int side)
{
    const __m256i reach = _mm256_sub_epi32(high, low);
    return _mm256_cmpeq_epi32(_mm256_min_epu32(reach, _mm256_set1_epi32(side - 1)), reach);
}

// The blocks of the grids of eight pixels: their corners, and the lanes whose grid has a whole
// index at every point and lies on a block. A mapped coordinate rises or falls with each offset, so
// a grid's corners bound all of its points.
struct WideBlocks {
    WideBlocks(const WideGrids& grids, int count)
        : Left(_mm256_set1_epi32(INT_MAX)), Top(Left), Right(_mm256_set1_epi32(INT_MIN)),
          Bottom(Right), IsOnBlock(_mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                                      _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)))
    {
        const size_t last = grids.Side - 1;
        for (const auto& [row, column] :
             {std::pair(size_t(0), size_t(0)), std::pair(size_t(0), last),
              std::pair(last, size_t(0)), std::pair(last, last)}) {
            const WidePoint point = grids.At(row, column);
            IsOnBlock = _mm256_and_si256(IsOnBlock, point.HasIndex);
            Left = _mm256_min_epi32(Left, point.Column);
            Right = _mm256_max_epi32(Right, point.Column);
            Top = _mm256_min_epi32(Top, point.Row);
            Bottom = _mm256_max_epi32(Bottom, point.Row);
        }
        IsOnBlock =
            _mm256_and_si256(IsOnBlock, _mm256_and_si256(IsNarrow(Left, Right, kBlockSide),
                                                         IsNarrow(Top, Bottom, kBlockSide)));
        const __m256i isSmall =
            _mm256_and_si256(IsNarrow(Left, Right, 2), IsNarrow(Top, Bottom, 2));
        AreSmall = _mm256_testc_si256(isSmall, IsOnBlock) != 0;
    }

    // The lanes whose block has the cell `across` columns and `down` rows from its corner.
    __m256i HasCell(int across, int down) const
    {
        const __m256i isWide =
            _mm256_cmpgt_epi32(_mm256_add_epi32(Left, _mm256_set1_epi32(across)), Right);
        const __m256i isHigh =
            _mm256_cmpgt_epi32(_mm256_add_epi32(Top, _mm256_set1_epi32(down)), Bottom);
        return _mm256_andnot_si256(_mm256_or_si256(isWide, isHigh), IsOnBlock);
    }

    __m256i Left;
    __m256i Top;
    __m256i Right; ///< The last column and row of each block.
    __m256i Bottom;
    __m256i IsOnBlock;
    bool AreSmall; ///< Whether every block is at most 2 x 2 pixels.
};

// How many points of eight grids fall on each cell of their blocks, numbered row by row, a byte a
// cell: cells 0 to 3 in `Low`, 4 to 7 in `High`, and cell 8 in `Last`. Lanes that are not on a
// block count nothing that is used.
struct WideCells {
    WideCells(const WideGrids& grids, const WideBlocks& blocks)
        : Low(_mm256_setzero_si256()), High(Low), Last(Low)
    {
        if (blocks.AreSmall)
            CountOnSmall(grids, blocks);
        else
            CountOnAny(grids, blocks);
        // The last cell has the points that the others do not, at most 64 of them in all.
        const __m256i isOnBlock = blocks.IsOnBlock;
        Low = _mm256_and_si256(Low, isOnBlock);
        High = _mm256_and_si256(High, isOnBlock);
        Last =
            _mm256_and_si256(_mm256_sub_epi32(_mm256_set1_epi32(grids.Grids.Offsets->Count),
                                              _mm256_add_epi32(SumOfBytes(Low), SumOfBytes(High))),
                             isOnBlock);
    }

    // A point on cell c adds one at bit 8c; a shift left of 32 or more, and one by a negative
    // count, gives 0.
    void CountOnAny(const WideGrids& grids, const WideBlocks& blocks)
    {
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i corner = _mm256_add_epi32(blocks.Left, ThriceOf(blocks.Top));
        for (size_t row = 0; row < grids.Side; ++row) {
            for (size_t column = 0; column < grids.Side; ++column) {
                const WidePoint point = grids.At(row, column);
                const __m256i cell =
                    _mm256_sub_epi32(_mm256_add_epi32(point.Column, ThriceOf(point.Row)), corner);
                const __m256i shift = _mm256_slli_epi32(cell, 3);
                Low = _mm256_add_epi32(Low, _mm256_sllv_epi32(one, shift));
                High = _mm256_add_epi32(
                    High, _mm256_sllv_epi32(one, _mm256_sub_epi32(shift, _mm256_set1_epi32(32))));
            }
        }
    }

    // On a block of at most 2 x 2, a point lies in the first column or the second, and in the
    // first row or the second: the points in the second column, in the second row and in both
    // give every cell.
    void CountOnSmall(const WideGrids& grids, const WideBlocks& blocks)
    {
        __m256i right = _mm256_setzero_si256();
        __m256i below = right;
        __m256i both = right;
        for (size_t row = 0; row < grids.Side; ++row) {
            for (size_t column = 0; column < grids.Side; ++column) {
                const WidePoint point = grids.At(row, column);
                const __m256i isRight = _mm256_sub_epi32(point.Column, blocks.Left);
                const __m256i isBelow = _mm256_sub_epi32(point.Row, blocks.Top);
                right = _mm256_add_epi32(right, isRight);
                below = _mm256_add_epi32(below, isBelow);
                both = _mm256_add_epi32(both, _mm256_and_si256(isRight, isBelow));
            }
        }
        const __m256i first =
            _mm256_add_epi32(_mm256_sub_epi32(_mm256_set1_epi32(grids.Grids.Offsets->Count),
                                              _mm256_add_epi32(right, below)),
                             both);
        Low = _mm256_or_si256(
            _mm256_or_si256(first, _mm256_slli_epi32(_mm256_sub_epi32(right, both), 8)),
            _mm256_slli_epi32(_mm256_sub_epi32(below, both), 24));
        High = both;
    }

    static __m256i ThriceOf(__m256i value)
    {
        return _mm256_add_epi32(value, _mm256_slli_epi32(value, 1));
    }

    // The sum of each lane's four bytes, when it is below 256.
    static __m256i SumOfBytes(__m256i bytes)
    {
        return _mm256_srli_epi32(_mm256_mullo_epi32(bytes, _mm256_set1_epi32(0x01010101)), 24);
    }

    __m256i TimesOn(int cell) const
    {
        if (cell == 8)
            return Last;
        const __m256i bytes = cell < 4 ? Low : High;
        return _mm256_and_si256(_mm256_srli_epi32(bytes, cell % 4 * 8), _mm256_set1_epi32(0xFF));
    }

    __m256i Low;
    __m256i High;
    __m256i Last;
};

// The pixels of eight blocks, a cell of each at a time, where they lie in the prepared part.
struct WideBlockCells {
    WideBlockCells(const LayerImage& image, const WideBlocks& blocks) : Fetch(image)
    {
        const MvRect& crop = Fetch.Crop;
        // Where each block's corner lies in the prepared part, and which of its columns and rows
        // lie inside it.
        Corner = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_sub_epi32(blocks.Top, _mm256_set1_epi32(crop.Top)),
                               _mm256_set1_epi32(Fetch.RowBytes)),
            _mm256_slli_epi32(_mm256_sub_epi32(blocks.Left, _mm256_set1_epi32(crop.Left)), 2));
        for (int i = 0; i < kBlockSide; ++i) {
            const __m256i step = _mm256_set1_epi32(i);
            IsColumnInside[i] =
                IsWithin(_mm256_add_epi32(blocks.Left, step), crop.Left, crop.Right);
            IsRowInside[i] = IsWithin(_mm256_add_epi32(blocks.Top, step), crop.Top, crop.Bottom);
        }
    }

    // The cover of a cell in the lanes asked for: a pixel of alpha 0, or outside, covers nothing,
    // which is 0.
    __m256i CoverAt(int column, int row, __m256i isAsked) const
    {
        const __m256i isInside =
            _mm256_and_si256(isAsked, _mm256_and_si256(IsColumnInside[column], IsRowInside[row]));
        const __m256i pixel = _mm256_mask_i32gather_epi32(
            _mm256_setzero_si256(), Fetch.Base,
            _mm256_add_epi32(Corner, _mm256_set1_epi32(row * Fetch.RowBytes + column * 4)),
            isInside, 1);
        return _mm256_and_si256(pixel, IsPaintedOf(pixel));
    }

    static __m256i IsPaintedOf(__m256i pixel)
    {
        return _mm256_cmpgt_epi32(_mm256_and_si256(pixel, _mm256_set1_epi32(0xFF)),
                                  _mm256_setzero_si256());
    }

    WideFetch Fetch;
    __m256i Corner;
    // Of each column and row; a std::array would lose the vectors' alignment.
    __m256i IsColumnInside[kBlockSide];
    __m256i IsRowInside[kBlockSide];
};

// The integer sums of eight grids, each pixel of their blocks gathered once for the points on it:
// alpha and green, red and blue, 16 bits each, since at most 64 points of at most 255 stay below
// 2^16.
struct WideBlockSums {
    WideBlockSums(const LayerImage& image, const WideBlocks& blocks, const WideCells& cells)
        : AlphaGreen(_mm256_setzero_si256()), RedBlue(AlphaGreen), Painted(AlphaGreen)
    {
        const WideBlockCells pixels(image, blocks);
        const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
        for (int cell = 0; cell < kBlockSide * kBlockSide; ++cell) {
            const __m256i times = cells.TimesOn(cell);
            if (_mm256_testz_si256(times, times))
                continue;
            const __m256i isOn = _mm256_cmpgt_epi32(times, _mm256_setzero_si256());
            const __m256i cover = pixels.CoverAt(cell % kBlockSide, cell / kBlockSide, isOn);
            const __m256i isPainted = WideBlockCells::IsPaintedOf(cover);
            const __m256i timesTwice = _mm256_or_si256(times, _mm256_slli_epi32(times, 16));
            AlphaGreen = _mm256_add_epi32(
                AlphaGreen, _mm256_mullo_epi16(_mm256_and_si256(cover, pairs), timesTwice));
            RedBlue = _mm256_add_epi32(
                RedBlue, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(cover, 8), pairs),
                                            timesTwice));
            Painted = _mm256_add_epi32(Painted, _mm256_and_si256(times, isPainted));
        }
    }

    __m256i AlphaGreen;
    __m256i RedBlue;
    __m256i Painted;
};

// The means of eight lanes' sums, two channels to a lane (alpha and green, red and blue), as
// GridSums::Mean takes them: alpha over all the points, the colours over the painted ones, and 0
// in a lane where nothing is painted.
struct EightMeans {
    EightMeans(__m256i alphaGreen, __m256i redBlue, __m256i painted, float points)
    {
        const __m256i low = _mm256_set1_epi32(0xFFFF);
        const __m256 divisor = _mm256_cvtepi32_ps(painted);
        const __m256i isBare = _mm256_cmpeq_epi32(painted, _mm256_setzero_si256());
        const auto mean = [isBare](__m256i sum, __m256 by) {
            return _mm256_andnot_ps(_mm256_castsi256_ps(isBare),
                                    _mm256_div_ps(_mm256_cvtepi32_ps(sum), by));
        };
        Channels[0] = mean(_mm256_and_si256(alphaGreen, low), _mm256_set1_ps(points));
        Channels[1] = mean(_mm256_and_si256(redBlue, low), divisor);
        Channels[2] = mean(_mm256_srli_epi32(alphaGreen, 16), divisor);
        Channels[3] = mean(_mm256_srli_epi32(redBlue, 16), divisor);
    }

    // The four channels' lanes turned into eight samples, as LevelsOf turns them back.
    std::array<LayerSample, kBlockLanes> Samples() const
    {
        const __m256 ar01 = _mm256_unpacklo_ps(Channels[0], Channels[1]);
        const __m256 ar23 = _mm256_unpackhi_ps(Channels[0], Channels[1]);
        const __m256 gb01 = _mm256_unpacklo_ps(Channels[2], Channels[3]);
        const __m256 gb23 = _mm256_unpackhi_ps(Channels[2], Channels[3]);
        // Pixels i and i + 4 in the halves of each.
        const __m256 first = _mm256_shuffle_ps(ar01, gb01, 0x44);
        const __m256 second = _mm256_shuffle_ps(ar01, gb01, 0xEE);
        const __m256 third = _mm256_shuffle_ps(ar23, gb23, 0x44);
        const __m256 fourth = _mm256_shuffle_ps(ar23, gb23, 0xEE);
        static_assert(sizeof(LayerSample) == 4 * sizeof(float));
        std::array<LayerSample, kBlockLanes> samples;
        auto* out = reinterpret_cast<float*>(samples.data());
        _mm256_storeu_ps(out, _mm256_permute2f128_ps(first, second, 0x20));
        _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(third, fourth, 0x20));
        _mm256_storeu_ps(out + 16, _mm256_permute2f128_ps(first, second, 0x31));
        _mm256_storeu_ps(out + 24, _mm256_permute2f128_ps(third, fourth, 0x31));
        return samples;
    }

    __m256 Channels[4]; ///< A, R, G and B.
};

// The grids of eight pixels at `x` along the span, one point at a time in each lane; their means
// are taken as GridSums::Mean takes them.
BlockMeans MeansOnBlocks(const CompositeLayer& layer, const SpanGrids& grids, const LaneXs& x,
                         int count)
{
    const WideGrids wide(grids, _mm256_loadu_ps(x.data()));
    const WideBlocks blocks(wide, count);
    BlockMeans means;
    means.IsSummed = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(blocks.IsOnBlock)));
    if (means.IsSummed == 0)
        return means;
    const WideBlockSums sums(*layer.Image, blocks, WideCells(wide, blocks));

    means.Means =
        EightMeans(sums.AlphaGreen, sums.RedBlue, sums.Painted, float(grids.Offsets->Count))
            .Samples();
    return means;
}

// The grids of eight pixels at `x` whose whole block has one cover, each pixel of the blocks
// gathered once and no point counted.
BlockCovers CoversOnBlocks(const CompositeLayer& layer, const SpanGrids& grids, const LaneXs& x,
                           int count)
{
    const WideGrids wide(grids, _mm256_loadu_ps(x.data()));
    const WideBlocks blocks(wide, count);
    BlockCovers covers;
    const auto isOnBlock = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(blocks.IsOnBlock)));
    if (isOnBlock == 0)
        return covers;
    const WideBlockCells pixels(*layer.Image, blocks);
    const __m256i first = pixels.CoverAt(0, 0, blocks.IsOnBlock);
    __m256i differs = _mm256_setzero_si256();
    const int side = blocks.AreSmall ? 2 : kBlockSide;
    for (int row = 0; row < side; ++row) {
        for (int column = row == 0 ? 1 : 0; column < side; ++column) {
            const __m256i hasCell = blocks.HasCell(column, row);
            if (_mm256_testz_si256(hasCell, hasCell))
                continue;
            const __m256i cover = pixels.CoverAt(column, row, hasCell);
            differs = _mm256_or_si256(
                differs, _mm256_andnot_si256(_mm256_cmpeq_epi32(cover, first), hasCell));
        }
    }
    covers.IsOneCover = isOnBlock & ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(differs)));
    static_assert(sizeof(covers.Covers) == sizeof(__m256i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(covers.Covers.data()), first);
    const __m256i before =
        _mm256_permutevar8x32_epi32(first, _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6));
    covers.IsAsBefore =
        unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(first, before)))) & ~1U;
    return covers;
}
#else
// The same, a pixel at a time.
BlockMeans MeansOnBlocks(const CompositeLayer& layer, const SpanGrids& grids, const LaneXs& x,
                         int count)
{
    BlockMeans means;
    for (int i = 0; i < count; ++i) {
        const std::optional<GridSums> sums = SumOnBlock(layer, grids, x[size_t(i)]);
        if (!sums)
            continue;
        means.Means[size_t(i)] = sums->Mean(layer.Samples * layer.Samples);
        means.IsSummed |= 1U << i;
    }
    return means;
}

// The same, a pixel at a time: the box of a grid's corners bounds all of its points.
BlockCovers CoversOnBlocks(const CompositeLayer& layer, const SpanGrids& grids, const LaneXs& x,
                           int count)
{
    const GridOffsets& grid = *grids.Offsets;
    const AffineMatrix& m = grids.M;
    const auto last = size_t(grid.Side) - 1;
    BlockCovers covers;
    for (int i = 0; i < count; ++i) {
        std::optional<Extent> box;
        bool isFinite = true;
        for (const size_t point :
             {size_t(0), last, last * size_t(grid.Side), size_t(grid.Count) - 1}) {
            const float across = x[size_t(i)] + grid.Across[point];
            const PointF mapped = {m[0] * across + grids.XOfDown[point] + m[2],
                                   m[3] * across + grids.YOfDown[point] + m[5]};
            isFinite = isFinite && IsFinitePoint(mapped);
            if (!box)
                box = Extent::Of(mapped);
            box->Include(Extent::Of(mapped));
        }
        if (const std::optional<Argb> cover =
                isFinite ? CoverOfExtent(layer, *box) : std::nullopt) {
            covers.Covers[size_t(i)] = *cover;
            covers.IsOneCover |= 1U << i;
        }
        if (i > 0 && BitsOf(covers.Covers[size_t(i)]) == BitsOf(covers.Covers[size_t(i) - 1]))
            covers.IsAsBefore |= 1U << i;
    }
    return covers;
}
#endif
