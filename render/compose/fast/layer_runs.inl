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
/// `Pixels` is set, over which each pixel shows its own pixel of the cel, from `Pixels` on: all of
/// them opaque, or all translucent; or, where `Means` is set, each its own sample, from `Means` on:
/// none of them clear, and all of full alpha or none.
struct Run {
    int Begin;
    int End;
    LayerSample Sample; ///< The first pixel's, where they are read one by one.
    const Argb* Pixels = nullptr;
    const LayerSample* Means = nullptr;

    /// Whether the pixels are read one by one.
    bool Changes() const { return Pixels || Means; }
};

/// Opaque runs of the cel shorter than this are read pixel by pixel.
constexpr int kShortRun = 4;

LayerSample SampleAt(const Run& run, int pixel)
{
    if (run.Pixels)
        return SampleOfPixel(run.Pixels[pixel - run.Begin]);
    return run.Means ? run.Means[pixel - run.Begin] : run.Sample;
}

uint32_t BitsOf(Argb pixel)
{
    return std::bit_cast<uint32_t>(pixel);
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

#include "render/compose/fast/cover_boxes.inl"

#include "render/compose/fast/grid_sums.inl"

#include "render/compose/fast/grid_blocks.inl"

#include "render/compose/fast/grid_batches.inl"

#include "render/compose/fast/streaks.inl"

/// Samples one layer along a span of output pixels.
class LayerRuns {
public:
    /// `means` has room for a sample of each pixel of the span, where the runs of samples that
    /// change from pixel to pixel are kept.
    LayerRuns(const CompositeLayer& layer, MvPoint first, int step, LayerSample* means)
        : layer_(layer), first_(first), step_(step), means_(means), y_(float(first.Y)),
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
        if (!runs.empty() && runs.back().End == run.Begin && !runs.back().Changes() &&
            !run.Changes() && IsSame(runs.back().Sample, run.Sample))
            runs.back().End = run.End;
        else
            runs.push_back(run);
    }

    // A move by whole pixels, read from the cel's runs (whole_pixel_runs.inl).
    void ReadRuns(int begin, int end, std::vector<Run>& runs) const;
    int ChangingStretch(std::span<const Argb> pixels, int x, int most) const;
    static int AlikeStretch(std::span<const Argb> pixels, int x, int most);

    // Stretches by boxes of one cover, and grids point by point or on blocks (box_runs.inl).
    void Split(int begin, int end, std::vector<Run>& runs) const;
    bool AddGrid(int& at, std::vector<Run>& runs) const;
    bool AddOnBlocks(int& at, int end, std::vector<Run>& runs) const;
    ChunkCovers CoversOfChunk(int at, int count) const;
    LayerSample NextCounted(int at, CountedMeans& counted) const;
    LaneXs LaneXsOf(int at) const;
    const SpanGrids& Grids() const;
    std::optional<Argb> CoverOf(int begin, int end) const;
    std::optional<Extent> ExtentOf(int begin, int end) const;
    GridSums GridAt(int index) const;

    // Grids that fall on the span's rows: stretches read from their runs, and batches of grids
    // (span_row_runs.inl).
    void SplitOnRows(int begin, int end, std::vector<Run>& runs) const;
    std::optional<int> ColumnOfPoint(int x, float across) const;
    int CoverEndOfRow(size_t r, int from, Argb cover, int limit) const;
    std::optional<Run> StretchOnRows(int at, int end) const;
    void AskForSpanRows(int begin, int end) const;
    bool AddBatch(int& at, int end, std::vector<Run>& runs) const;
    bool AddMeans(int at, const GridBatch& batch, std::vector<Run>& runs) const;
    std::optional<GridSums> SumOnSpanRows(PointF corner, const AffineMatrix* m) const;
    bool MakeSpanRowsAt(int x) const;
    bool MakeSpanRows(PointF corner, const AffineMatrix* m) const;
    GridBatch GridsAt(int at, int count) const;

    // Streaked layers (streak_runs.inl).
    void SplitStreaks(int begin, int end, std::vector<Run>& runs) const;
    void AddStreaks(int at, int count, std::vector<Run>& runs) const;
    static void AddMeans(int first, int count, const StreakMeans& means, std::vector<Run>& runs);
    LayerSample StreakAt(int index) const;
    Extent FirstGridExtent(int index) const;
    std::optional<Extent> ExtentOfStreak(const MotionStreak& streak) const;
    std::optional<Extent> StreakExtent(float firstX, float lastX) const;

    const CompositeLayer& layer_;
    MvPoint first_;
    int step_;
    LayerSample* means_; ///< Of each pixel of the span, by its index.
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

#include "render/compose/fast/whole_pixel_runs.inl"

#include "render/compose/fast/box_runs.inl"

#include "render/compose/fast/span_row_runs.inl"

#include "render/compose/fast/streak_runs.inl"

} // namespace
} // namespace movra::MOVRA_SPAN_SET
