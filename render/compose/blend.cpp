#include "render/compose/blend.h"

#include "render/compose/sampling.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

constexpr float kFull = 255;
constexpr float kPerLevel = 0.003921569F;

bool IsMask(BlendMode mode)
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
float BlendChannel(BlendMode mode, float under, float own, Weights w)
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
float Mask(BlendMode mode, float alphaInFront, const LayerSample& mask, Weights w)
{
    const float level = mode == BlendMode::GrayMask
                            ? w.Opacity * (mask.R + mask.G + mask.B) * 0.33333334F
                            : w.Opacity * (kFull - mask.A);
    return alphaInFront * ((1 - w.Opacity) * alphaInFront + level) / kFull;
}

void Blend(LayerSample& pixel, BlendMode mode, const LayerSample& sample, Weights w,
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

bool HidesTheRest(std::span<const CompositeLayer> layers, size_t i, const LayerSample& sample)
{
    return i + 1 == layers.size() ||
           (layers[i].Blend == BlendMode::Normal && layers[i].Transparency == 100 &&
            sample.A == kFull && !IsMask(layers[i + 1].Blend));
}

uint8_t ToLevel(float value)
{
    return uint8_t(std::clamp(value, 0.0F, kFull));
}

template <class Sampler>
void BlendSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out,
               Sampler sample)
{
    const auto layers = stack.Layers;
    const Argb back = stack.Background;
    std::array<LayerSample, kMaxLayers> samples;
    for (Argb& result : out) {
        size_t count = 0;
        for (bool isHidden = false; !isHidden; ++count) {
            samples[count] = sample(layers[count], PointF{float(first.X), float(first.Y)});
            isHidden = HidesTheRest(layers, count, samples[count]);
        }

        LayerSample pixel = {float(back.A), float(back.R), float(back.G), float(back.B)};
        for (size_t i = count; i-- > 0;) {
            if (samples[i].A <= 0)
                continue;
            const Weights w = {samples[i].A * kPerLevel, float(layers[i].Transparency * 0.01)};
            if (!IsMask(layers[i].Blend))
                Blend(pixel, layers[i].Blend, samples[i], w, stack.DoubleEdge);
            else if (i > 0)
                samples[i - 1].A = Mask(layers[i].Blend, samples[i - 1].A, samples[i], w);
        }
        result = {ToLevel(pixel.A), ToLevel(pixel.R), ToLevel(pixel.G), ToLevel(pixel.B)};
        first.X += step;
    }
}

void FillSquare(const LockedImage& image, const MvRect& writable, MvPoint corner, int side,
                Argb value)
{
    const int size = image.BytesPerPixel();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value) + sizeof value - size;
    for (int y = corner.Y; y < std::min(corner.Y + side, writable.Bottom); ++y) {
        for (int x = corner.X; x < std::min(corner.X + side, writable.Right); ++x) {
            if (x >= writable.Left && y >= writable.Top)
                std::copy_n(bytes, size, image.Pixel(x, y));
        }
    }
}

template <class ToPixel>
void BlendRows(const RenderTile& tile, SpanKernel kernel, int step, ToPixel toPixel,
               const LockedImage& image, const std::atomic<bool>& stop)
{
    std::array<Argb, 256> buffer;
    const MvRect& rect = tile.Rect;
    for (int y = rect.Top; y < rect.Bottom; y += step) {
        for (int x = rect.Left; x < rect.Right && !stop;) {
            const size_t remaining = (rect.Right - x + step - 1) / step;
            const std::span values(buffer.data(), std::min(remaining, buffer.size()));
            kernel(tile.Stack, {x, y}, step, values);
            for (const Argb value : values) {
                FillSquare(image, tile.Writable, toPixel({x, y}), tile.PixelStep, value);
                x += step;
            }
        }
    }
}

} // namespace

void BlendFrameSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out)
{
    BlendSpan(stack, first, step, out, [](const CompositeLayer& layer, PointF pixel) {
        return layer.MotionBlur > 0 ? cmSampleLayerMotionBlur(layer, pixel)
                                    : cmSampleLayer(layer, pixel);
    });
}

void BlendStageSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out)
{
    // The Stage's background is opaque, so nothing there is ever blended over nothing.
    LayerStack opaque = stack;
    opaque.Background.A = 255;
    BlendSpan(opaque, first, step, out, cmSampleStageLayer);
}

void cmBlendTile(const RenderTile& tile, const LockedImage& image, const std::atomic<bool>& stop)
{
    const auto same = [](MvPoint point) { return point; };
    BlendRows(tile, BlendFrameSpan, tile.PixelStep, same, image, stop);
}

void cmBlendStageTile(const RenderTile& tile, const StageView& stage, const LockedImage& image,
                      const std::atomic<bool>& stop)
{
    const auto toPixel = [&](MvPoint point) { return StagePixelOf(stage, point); };
    BlendRows(tile, BlendStageSpan, tile.PixelStep * stage.Reduction, toPixel, image, stop);
}

MvPoint StagePixelOf(const StageView& stage, MvPoint point)
{
    const int z = stage.Reduction;
    return {point.X / z + stage.Center.X / z, point.Y / z + stage.Center.Y / z};
}

} // namespace movra
