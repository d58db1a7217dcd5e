// The runs of a layer whose grids all fall on the span's rows: where its columns run to the right,
// how far one cover reaches is read from the runs of those rows, and elsewhere the grids are
// summed a batch at a time.
//
// Included by layer_runs.inl inside its namespace, after the sampler's class.

// Split, where every grid falls on the span's rows. These are cheap enough to be summed a batch
// at a time; where the layer's columns run to the right, how far one cover reaches is
// read from the runs of those rows, and elsewhere stretches shorter than two batches are not
// tried.
inline void LayerRuns::SplitOnRows(int begin, int end, std::vector<Run>& runs) const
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

// The column of the point of pixel x's grid at an offset across, as AxisMap finds it; none
// where no int holds it. Columns left of the image are negative.
inline std::optional<int> LayerRuns::ColumnOfPoint(int x, float across) const
{
    constexpr float kIntegerEnd = 0x1p31F;
    const AffineMatrix& m = layer_.Inverse;
    const PointF pixel = {XOf(x), y_};
    const float column = isShift_ ? cmTransformPoint(pixel, m).X + across
                                  : m[0] * (pixel.X + across) + m[1] * y_ + m[2];
    return std::abs(column) < kIntegerEnd ? std::optional(ToIndex(column, false, 0)) : std::nullopt;
}

// The first column from `from` on, up to `limit`, where one of the span's rows has another
// cover; pixels outside the prepared part cover nothing, so `cover` is none where `from` lies
// left of it.
inline int LayerRuns::CoverEndOfRow(size_t r, int from, Argb cover, int limit) const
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
inline std::optional<Run> LayerRuns::StretchOnRows(int at, int end) const
{
    const LayerImage& image = *layer_.Image;
    const MvRect& crop = image.CropRect;
    const std::optional<int> firstColumn = ColumnOfPoint(at, 0);
    const std::optional<int> lastColumn = ColumnOfPoint(end - 1, reach_);
    // A layer that does not tile may begin left of the span, where it covers nothing; the tile of
    // a column left of a tiled layer's first is not found here.
    if (!firstColumn || !lastColumn || *lastColumn == INT_MAX ||
        (layer_.TilesX && *firstColumn < 0) || !MakeSpanRowsAt(at))
        return std::nullopt;
    const int first = *firstColumn;
    const int limit = *lastColumn;
    // Where the layer tiles along x, the stretch ends with the tile of its first point.
    const int width = image.FullWidth;
    const int tile = layer_.TilesX ? first / width * width : 0;
    const int from = first - tile;
    const auto coverAt = [&](size_t r) {
        const Argb* row = spanRows_.Pixels[r];
        return row && from >= crop.Left && from < crop.Right ? movra::CoverOf(row[from - crop.Left])
                                                             : kNoCover;
    };
    // Where the first grid ends: where a row's cover ends before it, no stretch begins.
    const std::optional<int> firstGridEnd = ColumnOfPoint(at, reach_);
    if (!firstGridEnd)
        return std::nullopt;
    const int firstEnd = *firstGridEnd;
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
        const std::optional<int> column = ColumnOfPoint(x, reach_);
        return column && *column < coverEnd;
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
inline void LayerRuns::AskForSpanRows(int begin, int end) const
{
    const std::optional<int> a = ColumnOfPoint(begin, 0);
    const std::optional<int> b = ColumnOfPoint(end - 1, reach_);
    if (layer_.TilesX || !a || !b || !MakeSpanRowsAt(begin))
        return;
    const LayerImage& image = *layer_.Image;
    const MvRect& crop = image.CropRect;
    const int left = std::max(std::min(*a, *b), crop.Left);
    const int right = std::min(std::max(*a, *b), crop.Right - 1);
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
inline bool LayerRuns::AddBatch(int& at, int end, std::vector<Run>& runs) const
{
    const int count = std::min(kBatch, end - at);
    const GridBatch batch = GridsAt(at, count);
    const unsigned lastOne = 1U << (count - 1);
    // Where the reach of each row's cover is read, a last grid with the mean of the one
    // before it may well begin a stretch too.
    const bool mayBegin = (batch.IsOneCover & lastOne) != 0 ||
                          (hasRightwardColumns_ && (batch.IsAsBefore & lastOne) != 0);
    if (count == kBatch && AddMeans(at, batch, runs)) {
        at += count;
        return mayBegin;
    }
    Add({at, at + 1, batch.Means[0]}, runs);
    // The others make the last run longer or begin one, without a branch for each.
    size_t last = runs.size() - 1;
    int begin = runs[last].Begin;
    runs.resize(last + size_t(count));
    for (int i = 1; i < count; ++i) {
        const unsigned isNew = (batch.IsAsBefore >> i & 1) ^ 1;
        last += isNew;
        begin += int(isNew) * (at + i - begin);
        runs[last] = {begin, at + i + 1, batch.Means[size_t(i)]};
    }
    runs.resize(last + 1);
    at += count;
    return mayBegin;
}

// A batch whose grids mostly differ from their neighbours', as on glows and noise, is kept as one
// run of eight samples, so that the walk along the span blends them eight at a time instead of
// taking each as a stretch of its own; the runs of the batches that follow it make it longer.
// Its samples must hide the layers behind everywhere or nowhere, and none may be clear, since
// the walk takes what the first one does for the whole run. Returns whether it was kept so.
inline bool LayerRuns::AddMeans(int at, const GridBatch& batch, std::vector<Run>& runs) const
{
    constexpr int kFewestStretches = kBatch / 2;
    if (kBatch - std::popcount(batch.IsAsBefore) < kFewestStretches)
        return false;
    const bool isFull = batch.Means[0].A == blending::kFull;
    for (const LayerSample& mean : batch.Means) {
        if (mean.A == 0 || (mean.A == blending::kFull) != isFull)
            return false;
    }
    std::copy(batch.Means.begin(), batch.Means.end(), means_ + at);
    if (!runs.empty() && runs.back().Means && runs.back().End == at &&
        (runs.back().Sample.A == blending::kFull) == isFull) {
        runs.back().End = at + kBatch;
    } else {
        runs.push_back({at, at + kBatch, batch.Means[0], nullptr, means_ + at});
    }
    return true;
}

// Where the layer neither turns nor shears, and its rows do not move with x, the grids of all
// pixels of the span fall on the same rows, which are found once.
inline std::optional<GridSums> LayerRuns::SumOnSpanRows(PointF corner, const AffineMatrix* m) const
{
    if (!hasSpanRows_ || !(std::abs(corner.X) < kFiniteGrid) || !MakeSpanRows(corner, m))
        return std::nullopt;
    const AxisMap map = {corner, m};
    return SumOnRows(*layer_.Image, map.Columns(layer_, layer_.Samples), spanRows_);
}

// Whether the span's rows are known, from the grid of pixel x if they were not.
inline bool LayerRuns::MakeSpanRowsAt(int x) const
{
    const PointF pixel = {XOf(x), y_};
    const AffineMatrix& m = layer_.Inverse;
    return isShift_ ? MakeSpanRows(cmTransformPoint(pixel, m), nullptr) : MakeSpanRows(pixel, &m);
}

// Whether the span's rows are known, from a grid at a corner if they were not.
inline bool LayerRuns::MakeSpanRows(PointF corner, const AffineMatrix* m) const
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
inline GridBatch LayerRuns::GridsAt(int at, int count) const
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
        const bool isAsBefore = i > 0 && IsSame(batch.Means[size_t(i)], batch.Means[size_t(i) - 1]);
        batch.IsAsBefore |= unsigned(isAsBefore) << i;
    }
    return batch;
}
