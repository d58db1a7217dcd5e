// The stretches of a layer tried as boxes of one cover, each try after a success twice as long,
// and where they fail, its grids summed point by point or counted on the blocks they fall on.
//
// Included by layer_runs.inl inside its namespace, after the sampler's class.

// Takes the longest stretches that have one cover: each try after a success is twice as long,
// and each after a failure a quarter, down to single pixels, which are sampled point by point.
// Where the cel changes from pixel to pixel, the tries stay at one pixel until a grid falls on
// one cover, or on blocks, until two neighbours' grids fall on the same one.
inline void LayerRuns::Split(int begin, int end, std::vector<Run>& runs) const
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

// Adds pixel `at`, and moves on; returns whether its grid has one cover.
inline bool LayerRuns::AddGrid(int& at, std::vector<Run>& runs) const
{
    const GridSums sums = GridAt(at);
    Add({at, at + 1, sums.Mean(layer_.Samples * layer_.Samples)}, runs);
    ++at;
    return sums.IsOneCover;
}

// Adds the next few pixels, whose grids are counted on their blocks together, and moves on;
// returns whether the last two have the same one cover, as where a stretch of it may begin.
inline bool LayerRuns::AddOnBlocks(int& at, int end, std::vector<Run>& runs) const
{
    const int count = std::min(kBlockLanes, end - at);
    const BlockMeans means = MeansOnBlocks(layer_, Grids(), first_.X + at * step_, step_, count);
    unsigned isOneCover = means.IsOneCover;
    LayerSample before;
    LayerSample sample;
    for (int i = 0; i < count; ++i, ++at) {
        before = sample;
        sample = means.Means[size_t(i)];
        if ((means.IsSummed >> i & 1) == 0) {
            const GridSums sums = SumGridOf(layer_, layer_.Samples, {XOf(at), y_}, &layer_.Inverse);
            sample = sums.Mean(layer_.Samples * layer_.Samples);
            isOneCover |= unsigned(sums.IsOneCover) << i;
        }
        Add({at, at + 1, sample}, runs);
    }
    const unsigned lastTwo = 3U << std::max(0, count - 2);
    return count > 1 && (isOneCover & lastTwo) == lastTwo && IsSame(before, sample);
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
