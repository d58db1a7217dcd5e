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

/// A stretch of the span, [Begin, End), over which the layer's sample is the same.
struct Run {
    int Begin;
    int End;
    LayerSample Sample;
};

/// A box of full-image coordinates.
struct Extent {
    float Left;
    float Top;
    float Right;
    float Bottom;

    void Include(const Extent& other)
    {
        Left = std::fmin(Left, other.Left);
        Top = std::fmin(Top, other.Top);
        Right = std::fmax(Right, other.Right);
        Bottom = std::fmax(Bottom, other.Bottom);
    }
};

bool IsSame(const LayerSample& a, const LayerSample& b)
{
    return a.A == b.A && a.R == b.R && a.G == b.G && a.B == b.B;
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
    const std::optional<Argb> cover =
        image.Runs.CoverOfBox(image.Lock, inLeft - crop.Left, inTop - crop.Top,
                              inRight - crop.Left, inBottom - crop.Top);
    const bool isPartlyOutside =
        inLeft != left || inTop != top || inRight != right || inBottom != bottom;
    if (isPartlyOutside && cover != kNoCover)
        return std::nullopt;
    return cover;
}

// The layer's sample of an n x n grid at a point, like the plain one. Sums of whole numbers below
// 2^24 are exact in any order, so they are added up as integers.
template <class Map>
LayerSample SampleGridOf(const CompositeLayer& layer, int n, PointF corner, Map toImage)
{
    const float step = 1.0F / float(n);
    int alpha = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int painted = 0;
    float down = 0;
    for (int row = 0; row < n; ++row, down += step) {
        float across = 0;
        for (int column = 0; column < n; ++column, across += step) {
            const Argb pixel =
                cmFetchLayerPixel(layer, toImage({corner.X + across, corner.Y + down}));
            if (pixel.A == 0)
                continue;
            alpha += pixel.A;
            red += pixel.R;
            green += pixel.G;
            blue += pixel.B;
            ++painted;
        }
    }
    if (painted == 0)
        return {};
    const auto count = float(painted);
    return {float(alpha) / float(n * n), float(red) / count, float(green) / count,
            float(blue) / count};
}

/// Samples one layer along a span of output pixels.
class LayerRuns {
public:
    LayerRuns(const CompositeLayer& layer, MvPoint first, int step)
        : layer_(layer), first_(first), step_(step), y_(float(first.Y)),
          reach_(GridReach(layer.Samples)),
          isShift_(layer.Inverse[0] == 1 && layer.Inverse[4] == 1),
          isBlurred_(layer.MotionBlur > 0), isNowhere_(!IsFinite(layer.Inverse))
    {}

    /// Appends the runs of pixels [begin, end) of the span.
    void Sample(int begin, int end, std::vector<Run>& runs) const
    {
        // A matrix that is not finite maps every point outside the image.
        if (isNowhere_)
            Add({begin, end, {}}, runs);
        else
            Split(begin, end, runs);
    }

private:
    float XOf(int index) const { return float(first_.X + index * step_); }

    static void Add(const Run& run, std::vector<Run>& runs)
    {
        if (!runs.empty() && runs.back().End == run.Begin && IsSame(runs.back().Sample, run.Sample))
            runs.back().End = run.End;
        else
            runs.push_back(run);
    }

    // Halves a stretch until each part has one cover, or is one pixel.
    void Split(int begin, int end, std::vector<Run>& runs) const
    {
        const std::optional<Extent> extent = ExtentOf(begin, end);
        if (extent) {
            if (const std::optional<Argb> cover = CoverOfExtent(layer_, *extent))
                return Add({begin, end, SampleOfCover(*cover)}, runs);
        }
        if (end - begin == 1)
            return Add({begin, end, isBlurred_ ? StreakAt(begin) : GridAt(begin)}, runs);
        const int middle = begin + (end - begin) / 2;
        Split(begin, middle, runs);
        Split(middle, end, runs);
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
            return Extent{std::fmin(a.X, b.X), std::fmin(a.Y, b.Y), std::fmax(a.X, b.X) + reach_,
                          std::fmax(a.Y, b.Y) + reach_};
        }
        const float right = lastX + reach_;
        const float bottom = y_ + reach_;
        const PointF corner = cmTransformPoint({firstX, y_}, m);
        Extent extent = {corner.X, corner.Y, corner.X, corner.Y};
        for (const PointF point : {PointF{right, y_}, PointF{firstX, bottom}, PointF{right, bottom}}) {
            const PointF mapped = cmTransformPoint(point, m);
            extent.Include({mapped.X, mapped.Y, mapped.X, mapped.Y});
        }
        return extent;
    }

    LayerSample GridAt(int index) const
    {
        const PointF pixel = {XOf(index), y_};
        const AffineMatrix& m = layer_.Inverse;
        if (isShift_)
            return SampleGridOf(layer_, layer_.Samples, cmTransformPoint(pixel, m),
                                [](PointF same) { return same; });
        return SampleGridOf(layer_, layer_.Samples, pixel,
                            [&](PointF point) { return cmTransformPoint(point, m); });
    }

    // An n x n grid of a streak, which often lies on one colour.
    LayerSample StreakGridAt(int n, PointF point) const
    {
        const float reach = n == layer_.Samples ? reach_ : 0;
        if (const auto cover =
                CoverOfExtent(layer_, {point.X, point.Y, point.X + reach, point.Y + reach}))
            return SampleOfCover(*cover);
        return SampleGridOf(layer_, n, point, [](PointF same) { return same; });
    }

    LayerSample StreakAt(int index) const
    {
        const MotionStreak streak = cmMakeMotionStreak(layer_, {XOf(index), y_});
        PointF at = streak.Start;
        SampleSum sum;
        for (int i = 0; i < streak.StepCount; ++i) {
            sum.Add(StreakGridAt(i < kSupersampledSteps ? layer_.Samples : 1, at));
            at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
        }
        return sum.Mean(streak.StepCount);
    }

    // Every point of one pixel's streak, exactly.
    Extent ExtentOfStreak(const MotionStreak& streak) const
    {
        PointF at = streak.Start;
        Extent extent = {at.X, at.Y, at.X, at.Y};
        for (int i = 1; i < streak.StepCount; ++i) {
            at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
            extent.Include({at.X, at.Y, at.X, at.Y});
        }
        extent.Right += reach_;
        extent.Bottom += reach_;
        return extent;
    }

    // The streaks of the pixels between two lie in the hull of theirs, give or take the last step
    // and the rounding of many steps.
    std::optional<Extent> StreakExtent(float firstX, float lastX) const
    {
        const MotionStreak first = cmMakeMotionStreak(layer_, {firstX, y_});
        Extent extent = ExtentOfStreak(first);
        if (lastX == firstX)
            return extent;
        const MotionStreak last = cmMakeMotionStreak(layer_, {lastX, y_});
        // A streak that was cut short does not reach the hull's far side.
        if (std::max(first.StepCount, last.StepCount) >= kMaxStreakSteps)
            return std::nullopt;
        extent.Include(ExtentOfStreak(last));
        const float size = std::fmax(std::fmax(std::abs(extent.Left), std::abs(extent.Right)),
                                     std::fmax(std::abs(extent.Top), std::abs(extent.Bottom)));
        const float steps = float(std::max(first.StepCount, last.StepCount)) * 2 + 8;
        const float margin = 1.01F + (size + 1) * (1e-5F + steps * 2.4e-7F);
        return Extent{extent.Left - margin, extent.Top - margin, extent.Right + margin,
                      extent.Bottom + margin};
    }

    const CompositeLayer& layer_;
    MvPoint first_;
    int step_;
    float y_;
    float reach_;
    bool isShift_;
    bool isBlurred_;
    bool isNowhere_;
};

} // namespace
} // namespace movra::MOVRA_SPAN_SET
