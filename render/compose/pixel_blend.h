// One output pixel from the samples of its layers. The plain kernels and the fast ones share
// these, so that both do the same arithmetic in the same order.
#pragma once

#include "render/compose/blend.h"
#include "render/compose/sampling.h"

#include <algorithm>
#include <cmath>

namespace movra::blending {

inline constexpr float kFull = 255;
inline constexpr float kPerLevel = 0.003921569F;

inline bool IsMask(BlendMode mode)
{
    return mode == BlendMode::GrayMask || mode == BlendMode::AlphaMask;
}

// The weights of one sample.
struct Weights {
    float Coverage;
    float Opacity;

    float ByCoverage(float under, float over) const
    {
        return (1 - Coverage) * under + Coverage * over;
    }
    float ByOpacity(float under, float over) const
    {
        return (1 - Opacity) * under + Opacity * over;
    }
};

// One channel of what lies under a layer, once the layer's own is blended in.
inline float BlendChannel(BlendMode mode, float under, float own, Weights w)
{
    const auto towards = [&](float target) {
        return w.ByCoverage(under, w.ByOpacity(under, target));
    };
    switch (mode) {
    case BlendMode::Normal:
        return w.ByOpacity(under, w.ByCoverage(under, own));
    case BlendMode::Add:
        return w.ByCoverage(under, std::min(kFull, under + w.Opacity * own));
    case BlendMode::Lighter:
        return own > under ? towards(own) : w.ByCoverage(under, under);
    case BlendMode::Darker:
        return own < under ? towards(own) : w.ByCoverage(under, under);
    case BlendMode::Subtract:
        return w.ByCoverage(under, std::max(0.0F, under - w.Opacity * own));
    case BlendMode::Difference:
        return towards(std::abs(own - under));
    case BlendMode::Multiply:
        return towards(under * own * kPerLevel);
    case BlendMode::Screen:
        return towards(kFull - (kFull - under) * (kFull - own) / kFull);
    case BlendMode::Backlight:
        return w.ByOpacity(under, std::min(kFull, under - w.Coverage * under + own));
    case BlendMode::GrayMask:
    case BlendMode::AlphaMask:
        break;
    }
    return under;
}

// A mask draws nothing. It changes the alpha of the layer just in front of it.
inline float Mask(BlendMode mode, float alphaInFront, const LayerSample& mask, Weights w)
{
    const float level = mode == BlendMode::GrayMask
                            ? w.Opacity * (mask.R + mask.G + mask.B) * 0.33333334F
                            : w.Opacity * (kFull - mask.A);
    return alphaInFront * ((1 - w.Opacity) * alphaInFront + level) / kFull;
}

inline void Blend(LayerSample& pixel, BlendMode mode, const LayerSample& sample, Weights w,
                  bool doubleEdge)
{
    const bool isOverNothing = pixel.A == 0;
    if (isOverNothing && mode != BlendMode::Normal)
        return;
    const auto channel = [&](float under, float own) {
        if (isOverNothing)
            return doubleEdge ? w.ByCoverage(under, own) : own;
        return BlendChannel(mode, under, own, w);
    };
    pixel = {mode == BlendMode::Normal ? std::min(kFull, pixel.A + w.Opacity * sample.A) : pixel.A,
             channel(pixel.R, sample.R), channel(pixel.G, sample.G), channel(pixel.B, sample.B)};
}

inline float OpacityOf(const CompositeLayer& layer)
{
    return float(layer.Transparency * 0.01);
}

// Whether an opaque sample of the layer gives a pixel its own levels, whatever lies under it:
// both weights are exactly 1, so the mix takes none of what is under it.
inline bool ShowsOpaquePixels(const CompositeLayer& layer)
{
    static_assert(kFull * kPerLevel == 1);
    return layer.Blend == BlendMode::Normal && OpacityOf(layer) == 1;
}

inline bool HidesTheRest(std::span<const CompositeLayer> layers, size_t i,
                         const LayerSample& sample)
{
    return i + 1 == layers.size() ||
           (layers[i].Blend == BlendMode::Normal && layers[i].Transparency == 100 &&
            sample.A == kFull && !IsMask(layers[i + 1].Blend));
}

inline uint8_t ToLevel(float value)
{
    return uint8_t(std::clamp(value, 0.0F, kFull));
}

/// Blends the samples of the layers that reach a pixel, from the back to the front, over the
/// background. A mask changes the sample in front of it.
inline Argb ComposeSamples(const LayerStack& stack, std::span<LayerSample> samples)
{
    const auto layers = stack.Layers;
    const Argb back = stack.Background;
    LayerSample pixel = {float(back.A), float(back.R), float(back.G), float(back.B)};
    for (size_t i = samples.size(); i-- > 0;) {
        if (samples[i].A <= 0)
            continue;
        const Weights w = {samples[i].A * kPerLevel, OpacityOf(layers[i])};
        if (!IsMask(layers[i].Blend))
            Blend(pixel, layers[i].Blend, samples[i], w, stack.DoubleEdge);
        else if (i > 0)
            samples[i - 1].A = Mask(layers[i].Blend, samples[i - 1].A, samples[i], w);
    }
    return {ToLevel(pixel.A), ToLevel(pixel.R), ToLevel(pixel.G), ToLevel(pixel.B)};
}

} // namespace movra::blending
