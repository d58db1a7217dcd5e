/*
 * Reads the colour of a layer for one output pixel by mapping the pixel into the image with the
 * inverse matrix. A frame averages a square grid of samples, or a row of such grids along a streak
 * when the layer is blurred by motion. The Stage takes a single fetch.
 */
#include "render/compose/sampling.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

// The offsets are added up step by step, which does not round as multiples would.
template <class Map>
LayerSample SampleGrid(const CompositeLayer& layer, int n, PointF corner, Map toImage)
{
    // The grid starts at the pixel's corner, not its centre: for n = 4 the offsets are 0, 0.25,
    // 0.5 and 0.75 each way.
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

LayerSample cmSampleLayerAtPoint(const CompositeLayer& layer, int n, PointF point)
{
    // The point already lies in the image, so the grid is laid there without a transform.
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

MotionStreak cmMakeMotionStreak(const CompositeLayer& layer, PointF pixel)
{
    constexpr float kLongStreak = 10; // Shorter ones take two steps to a pixel.

    const PointF at = cmTransformPoint(pixel, layer.Inverse);
    const PointF before = cmTransformPoint(at, layer.BlurMatrix);
    const auto share = float(layer.MotionBlur * 0.01);
    const PointF streak = {(before.X - at.X) * share, (before.Y - at.Y) * share};
    const float length = std::sqrt(streak.X * streak.X + streak.Y * streak.Y);
    const float stride = length >= kLongStreak ? 1 : 0.5F;
    // A layer that did not move would divide by zero here, so it gets a zero step, and the count
    // below comes to 1.
    const PointF step =
        length > 0 ? PointF{streak.X / length * stride, streak.Y / length * stride} : PointF();
    // A streak of 15 takes 15 / 1 + 1 = 16 steps and one of 4 takes 4 / 0.5 + 1 = 9, before the
    // cap.
    return {at, step, std::min(mvDouble2Int(length / stride + 1.0), kMaxStreakSteps)};
}

LayerSample cmSampleLayerMotionBlur(const CompositeLayer& layer, PointF pixel)
{
    const MotionStreak streak = cmMakeMotionStreak(layer, pixel);
    PointF at = streak.Start;
    SampleSum sum;
    for (int i = 0; i < streak.StepCount && !IsPastTheImage(layer, at, streak.Step); ++i) {
        sum.Add(cmSampleLayerAtPoint(layer, i < kSupersampledSteps ? layer.Samples : 1, at));
        at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
    }
    // Divides by the planned number of steps even if the loop ended early, so steps past the image
    // thin out the streak.
    return sum.Mean(streak.StepCount);
}

LayerSample cmSampleStageLayer(const CompositeLayer& layer, PointF point)
{
    return ToSample(cmFetchLayerPixel(layer, cmTransformPoint(point, layer.Inverse)));
}

} // namespace movra
