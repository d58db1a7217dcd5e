#include "render/compose/sampling.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

// Coverage is averaged over all samples, but colour only over those that have one.
class SampleSum {
public:
    void Add(const LayerSample& sample)
    {
        if (sample.A == 0)
            return;
        sum_ = {sum_.A + sample.A, sum_.R + sample.R, sum_.G + sample.G, sum_.B + sample.B};
        ++painted_;
    }

    LayerSample Mean(int count) const
    {
        if (painted_ == 0)
            return {};
        const auto painted = float(painted_);
        return {sum_.A / float(count), sum_.R / painted, sum_.G / painted, sum_.B / painted};
    }

private:
    LayerSample sum_;
    int painted_ = 0;
};

LayerSample ToSample(Argb pixel)
{
    return {float(pixel.A), float(pixel.R), float(pixel.G), float(pixel.B)};
}

// A coordinate of the full image as a whole number; -1 for one that no integer holds.
int ToIndex(float coordinate, bool isTiled, int period)
{
    constexpr float kIntegerEnd = 0x1p31F;
    if (!(std::abs(coordinate) < kIntegerEnd))
        return -1;
    const auto index = int(coordinate);
    return isTiled ? (index % period + period) % period : index;
}

// The offsets are added up step by step, which does not round as multiples would.
template <class Map>
LayerSample SampleGrid(const CompositeLayer& layer, int n, PointF corner, Map toImage)
{
    const float step = 1.0F / float(n);
    SampleSum sum;
    float down = 0;
    for (int row = 0; row < n; ++row, down += step) {
        float across = 0;
        for (int column = 0; column < n; ++column, across += step)
            sum.Add(
                ToSample(cmFetchLayerPixel(layer, toImage({corner.X + across, corner.Y + down}))));
    }
    return sum.Mean(n * n);
}

} // namespace

Argb cmFetchLayerPixel(const CompositeLayer& layer, PointF point)
{
    const LayerImage& image = *layer.Image;
    const MvRect& crop = image.CropRect;
    const int x = ToIndex(point.X, layer.TilesX, image.FullWidth);
    const int y = ToIndex(point.Y, layer.TilesY, image.FullHeight);
    if (x < crop.Left || x >= crop.Right || y < crop.Top || y >= crop.Bottom)
        return Argb::Of(MV_PIXEL_EMPTY);
    return image.Lock.ArgbRow(y - crop.Top)[x - crop.Left];
}

LayerSample cmSampleLayerAtPoint(const CompositeLayer& layer, int n, PointF point)
{
    return SampleGrid(layer, n, point, [](PointF same) { return same; });
}

LayerSample cmSampleLayer(const CompositeLayer& layer, PointF pixel)
{
    const AffineMatrix& inverse = layer.Inverse;
    if (inverse[0] == 1 && inverse[4] == 1)
        return cmSampleLayerAtPoint(layer, layer.Samples, cmTransformPoint(pixel, inverse));
    return SampleGrid(layer, layer.Samples, pixel,
                      [&](PointF point) { return cmTransformPoint(point, inverse); });
}

LayerSample cmSampleLayerMotionBlur(const CompositeLayer& layer, PointF pixel)
{
    constexpr float kLongStreak = 10; // Shorter ones take two steps to a pixel.
    constexpr int kSupersampledSteps = 11;

    PointF at = cmTransformPoint(pixel, layer.Inverse);
    const PointF before = cmTransformPoint(at, layer.BlurMatrix);
    const auto share = float(layer.MotionBlur * 0.01);
    const PointF streak = {(before.X - at.X) * share, (before.Y - at.Y) * share};
    const float length = std::sqrt(streak.X * streak.X + streak.Y * streak.Y);
    const float stride = length >= kLongStreak ? 1 : 0.5F;
    const PointF step =
        length > 0 ? PointF{streak.X / length * stride, streak.Y / length * stride} : PointF();
    const int stepCount = std::min(mvDouble2Int(length / stride + 1.0), kMaxStreakSteps);

    SampleSum sum;
    for (int i = 0; i < stepCount; ++i) {
        sum.Add(cmSampleLayerAtPoint(layer, i < kSupersampledSteps ? layer.Samples : 1, at));
        at = {at.X - step.X, at.Y - step.Y};
    }
    return sum.Mean(stepCount);
}

LayerSample cmSampleStageLayer(const CompositeLayer& layer, PointF point)
{
    return ToSample(cmFetchLayerPixel(layer, cmTransformPoint(point, layer.Inverse)));
}

} // namespace movra
