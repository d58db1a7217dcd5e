// The stretches of a layer tried as boxes of one cover, each try after a success twice as long,
// and where they fail, its grids summed point by point or counted on the blocks they fall on.
//
// Included by layer_runs.inl inside its namespace, after the sampler's class.

// Takes the longest stretches that have one cover: each try after a success is twice as long,
// and each after a failure a quarter. Where the cel changes from pixel to pixel, the tries stay at
// one pixel until a grid falls on one cover. On a layer whose grids are counted on blocks, a try
// shorter than a batch of blocks costs about what the batch does: a chunk of the next pixels is
// taken on their blocks instead, and where it ends on a batch's length of one cover, the tries
// begin again from twice that.
inline void LayerRuns::Split(int begin, int end, std::vector<Run>& runs) const
{
    if (hasSpanRows_)
        return SplitOnRows(begin, end, runs);
    const int shortest = isOnBlocks_ ? kBlockLanes : 2;
    const int afresh = isOnBlocks_ ? 2 * kBlockLanes : 2;
    int length = end - begin;
    for (int at = begin; at < end;) {
        length = std::min(length, end - at);
        if (length < shortest) {
            const bool isFlat = isOnBlocks_ ? AddOnBlocks(at, end, runs) : AddGrid(at, runs);
            length = isFlat ? afresh : 1;
        } else if (const std::optional<Argb> cover = CoverOf(at, at + length)) {
            Add({at, at + length, SampleOfCover(*cover)}, runs);
            at += length;
            length *= 2;
        } else {
            length = std::max(1, length / 4);
        }
    }
}

// Adds pixel `at`, and moves on; returns whether its grid has one cover.
inline bool LayerRuns::AddGrid(int& at, std::vector<Run>& runs) const
{
    const GridSums sums = GridAt(at);
    Add({at, at + 1, sums.Mean(layer_.Samples * layer_.Samples)}, runs);
    ++at;
    return sums.IsOneCover;
}

// Adds the next few pixels, and moves on; returns whether the last batch of them has one cover, as
// where a stretch of it may go on. A grid whose whole block has one cover takes that cover; the
// others are counted on their blocks eight at a time, packed together.
inline bool LayerRuns::AddOnBlocks(int& at, int end, std::vector<Run>& runs) const
{
    const int count = std::min(kBlockChunk, end - at);
    const ChunkCovers chunk = CoversOfChunk(at, count);
    CountedMeans counted = {chunk};
    // A run begins at every pixel but those of the cover of the one before.
    const uint64_t isRunStart = ~(chunk.IsAsBefore & chunk.IsUniform & (chunk.IsUniform << 1));
    int runBegin = 0;
    for (int i = 0; i < count;) {
        const int runEnd = std::min(count, i + 1 + std::countr_zero(isRunStart >> (i + 1)));
        const LayerSample sample = (chunk.IsUniform >> i & 1) != 0
                                       ? SampleOfCover(chunk.Covers[size_t(i)])
                                       : NextCounted(at, counted);
        Add({at + i, at + runEnd, sample}, runs);
        runBegin = i;
        i = runEnd;
    }
    at += count;
    return count - runBegin >= kBlockLanes && (chunk.IsUniform >> runBegin & 1) != 0;
}

// Where the grids of pixels [at, at + count) have a block of one cover, eight at a time.
inline ChunkCovers LayerRuns::CoversOfChunk(int at, int count) const
{
    ChunkCovers chunk;
    for (int i = 0; i < count; i += kBlockLanes) {
        const int lanes = std::min(kBlockLanes, count - i);
        const BlockCovers batch = CoversOnBlocks(layer_, Grids(), LaneXsOf(at + i), lanes);
        std::copy_n(batch.Covers.begin(), lanes, chunk.Covers.begin() + i);
        chunk.IsUniform |= uint64_t(batch.IsOneCover) << i;
        chunk.IsAsBefore |= uint64_t(batch.IsAsBefore) << i;
        if (i > 0 && BitsOf(chunk.Covers[size_t(i)]) == BitsOf(chunk.Covers[size_t(i) - 1]))
            chunk.IsAsBefore |= uint64_t(1) << i;
        for (unsigned rest = ~batch.IsOneCover & ((1U << lanes) - 1); rest != 0; rest &= rest - 1)
            chunk.Counted[size_t(chunk.CountedSize++)] = i + std::countr_zero(rest);
    }
    return chunk;
}

// The sample of the next counted grid of the chunk from `at`: the grids are counted on their
// blocks eight at a time as they are reached, and point by point where they lie on none.
inline LayerSample LayerRuns::NextCounted(int at, CountedMeans& counted) const
{
    const ChunkCovers& chunk = counted.Chunk;
    const auto lane = size_t(counted.Next % kBlockLanes);
    if (lane == 0) {
        LaneXs x;
        for (size_t i = 0; i < x.size(); ++i) {
            const int next = std::min(counted.Next + int(i), chunk.CountedSize - 1);
            x[i] = XOf(at + chunk.Counted[size_t(next)]);
        }
        counted.Means = MeansOnBlocks(layer_, Grids(), x,
                                      std::min(kBlockLanes, chunk.CountedSize - counted.Next));
    }
    const int pixel = chunk.Counted[size_t(counted.Next++)];
    if ((counted.Means.IsSummed >> lane & 1) != 0)
        return counted.Means.Means[lane];
    return SampleGridOf(layer_, layer_.Samples, {XOf(at + pixel), y_}, &layer_.Inverse);
}

// Eight neighbouring pixels from `at` on.
inline LaneXs LayerRuns::LaneXsOf(int at) const
{
    LaneXs x;
    for (size_t lane = 0; lane < x.size(); ++lane)
        x[lane] = XOf(at + int(lane));
    return x;
}

inline const SpanGrids& LayerRuns::Grids() const
{
    if (!grids_.Offsets)
        grids_.Make(layer_.Samples, y_, layer_.Inverse);
    return grids_;
}

inline std::optional<Argb> LayerRuns::CoverOf(int begin, int end) const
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
inline std::optional<Extent> LayerRuns::ExtentOf(int begin, int end) const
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
    for (const PointF point : {PointF{right, y_}, PointF{firstX, bottom}, PointF{right, bottom}}) {
        const PointF mapped = cmTransformPoint(point, m);
        if (!IsFinitePoint(mapped))
            return std::nullopt;
        extent.Include(Extent::Of(mapped));
    }
    return extent;
}

inline GridSums LayerRuns::GridAt(int index) const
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
