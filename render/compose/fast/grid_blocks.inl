// A turned or sheared grid of one pixel falls, where the layer is not shrunk much, on a block of
// two or three pixels a side. Its points are mapped as the plain grid maps them and counted by the
// pixel of the block that each falls on; then each pixel is taken once, for as many points as it
// has. The integer sums are those of the points one by one.
//
// Included by layer_runs.inl inside its namespace, after the grid's sums and points.

/// The widest block, in pixels, that a grid is counted on.
constexpr int kBlockSide = 3;

// The offsets of an n x n grid's points, as the plain grid adds them up, in the order of its
// points; past the last, the offsets of the first.
struct GridOffsets {
    explicit GridOffsets(int n) : Count(n * n)
    {
        const GridPoints points(n, {0, 0});
        std::copy_n(points.X.begin(), Count, Across.begin());
        std::copy_n(points.Y.begin(), Count, Down.begin());
    }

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
    return !layer.TilesX && !layer.TilesY && layer.Samples <= 8;
}

// The sums of the grid of a pixel of the span, when it lies on a small block.
std::optional<GridSums> SumOnBlock(const CompositeLayer& layer, const SpanGrids& grids,
                                   float pixelX)
{
    const std::optional<GridBlock> block = BlockOf(grids, pixelX);
    return block ? std::optional(SumBlock(*layer.Image, *block)) : std::nullopt;
}
