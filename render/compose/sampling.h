// What a layer shows at one output pixel. These plain functions define the picture.
//
// Coordinates are truncated toward zero, so a cel's first row and column reach one pixel further
// out than its last. Stored scenes were laid out with that.
#pragma once

#include "render/compose/layers.h"

#include <cmath>

namespace movra {

/// On the scale 0 to 255. With alpha 0 the layer does not cover the point, and has no colour.
struct LayerSample {
    float A = 0;
    float R = 0;
    float G = 0;
    float B = 0;
};

/// Adds up samples. Coverage is averaged over all of them, but colour only over those that have
/// one.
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

inline LayerSample ToSample(Argb pixel)
{
    return {float(pixel.A), float(pixel.R), float(pixel.G), float(pixel.B)};
}

/// The most steps that a motion streak takes.
inline constexpr int kMaxStreakSteps = 4096;

/// A coordinate of the full image as a whole number; -1 for one that no integer holds.
inline int ToIndex(float coordinate, bool isTiled, int period)
{
    constexpr float kIntegerEnd = 0x1p31F;
    if (!(std::abs(coordinate) < kIntegerEnd))
        return -1;
    const auto index = int(coordinate);
    return isTiled ? (index % period + period) % period : index;
}

/// The pixel at a point of the layer's full image, which repeats along the axes that are tiled.
inline Argb cmFetchLayerPixel(const CompositeLayer& layer, PointF point)
{
    const LayerImage& image = *layer.Image;
    const MvRect& crop = image.CropRect;
    const int x = ToIndex(point.X, layer.TilesX, image.FullWidth);
    const int y = ToIndex(point.Y, layer.TilesY, image.FullHeight);
    if (x < crop.Left || x >= crop.Right || y < crop.Top || y >= crop.Bottom)
        return Argb::Of(MV_PIXEL_EMPTY);
    return image.Lock.ArgbRow(y - crop.Top)[x - crop.Left];
}

/// Whether coordinates that start at `coordinate` and each take `step` off the one before stay at
/// or below `least`, or at or above `end`: they only move away, or, where a float no longer
/// changes, stay.
inline bool StaysOutside(float coordinate, float step, float least, float end)
{
    const bool stays = coordinate - step == coordinate;
    return std::isnan(coordinate) || (coordinate <= least && (step >= 0 || stays)) ||
           (coordinate >= end && (step <= 0 || stays));
}

/// Whether a streak that has come to `at`, and goes on by taking `step` off it, lands on no pixel
/// of the prepared part from there on: along an axis it stays where no integer holds a coordinate,
/// or, unless the axis is tiled, outside the part with room for a grid's offsets. The samples left
/// are then all empty, which add nothing to a sum.
inline bool IsPastTheImage(const CompositeLayer& layer, PointF at, PointF step)
{
    constexpr float kIntegerEnd = 0x1p31F;
    const MvRect& crop = layer.Image->CropRect;
    return (layer.TilesX ? StaysOutside(at.X, step.X, -kIntegerEnd, kIntegerEnd)
                         : StaysOutside(at.X, step.X, float(crop.Left) - 2, float(crop.Right))) ||
           (layer.TilesY ? StaysOutside(at.Y, step.Y, -kIntegerEnd, kIntegerEnd)
                         : StaysOutside(at.Y, step.Y, float(crop.Top) - 2, float(crop.Bottom)));
}

/// The mean of an n x n grid in the pixel-sized square at a point of the full image.
LayerSample cmSampleLayerAtPoint(const CompositeLayer& layer, int n, PointF point);

/// The mean of the layer's grid of samples in an output pixel.
LayerSample cmSampleLayer(const CompositeLayer& layer, PointF pixel);

/// The points that a motion streak through an output pixel visits: `StepCount` of them, from
/// `Start` on, each `Step` back from the one before.
struct MotionStreak {
    PointF Start;
    PointF Step;
    int StepCount = 1;
};

/// The streak that the layer has drawn through an output pixel.
MotionStreak cmMakeMotionStreak(const CompositeLayer& layer, PointF pixel);

/// How many of a streak's first steps are supersampled; the rest take one sample.
inline constexpr int kSupersampledSteps = 11;

/// The mean along the streak that the layer has drawn through an output pixel.
LayerSample cmSampleLayerMotionBlur(const CompositeLayer& layer, PointF pixel);

/// One sample at a point of the stage.
LayerSample cmSampleStageLayer(const CompositeLayer& layer, PointF point);

} // namespace movra
