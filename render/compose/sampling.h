// What a layer shows at one output pixel. These plain functions define the picture.
//
// Coordinates are truncated toward zero, so a cel's first row and column reach one pixel further
// out than its last. Stored scenes were laid out with that.
#pragma once

#include "render/compose/layers.h"

namespace movra {

/// On the scale 0 to 255. With alpha 0 the layer does not cover the point, and has no colour.
struct LayerSample {
    float A = 0;
    float R = 0;
    float G = 0;
    float B = 0;
};

/// The most steps that a motion streak takes.
inline constexpr int kMaxStreakSteps = 4096;

/// The pixel at a point of the layer's full image, which repeats along the axes that are tiled.
Argb cmFetchLayerPixel(const CompositeLayer& layer, PointF point);

/// The mean of an n x n grid in the pixel-sized square at a point of the full image.
LayerSample cmSampleLayerAtPoint(const CompositeLayer& layer, int n, PointF point);

/// The mean of the layer's grid of samples in an output pixel.
LayerSample cmSampleLayer(const CompositeLayer& layer, PointF pixel);

/// The mean along the streak that the layer has drawn through an output pixel.
LayerSample cmSampleLayerMotionBlur(const CompositeLayer& layer, PointF pixel);

/// One sample at a point of the stage.
LayerSample cmSampleStageLayer(const CompositeLayer& layer, PointF point);

} // namespace movra
