/*
 * Computes the pixels of one tile and writes them into the image. A kernel fills a span of values,
 * sampling the layers from the front until one hides the rest. Where a frame's tile matches 32-bit
 * pixels one to one, the kernel writes straight into the rows; otherwise its values pass through a
 * buffer and are spread over squares. The stop flag is looked at between spans, so a stopped tile
 * may be left partly drawn.
 */
#include "render/compose/blend.h"

#include "render/compose/pixel_blend.h"
#include "render/compose/sampling.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

template <class Sampler>
void BlendSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out,
               Sampler sample)
{
    const auto layers = stack.Layers;
    std::array<LayerSample, kMaxLayers> samples;
    for (Argb& result : out) {
        size_t count = 0;
        // The loop has no other bound, so HidesTheRest must answer yes at the last layer at the
        // latest, and there must be a first one. The count includes the layer that hides the rest.
        for (bool isHidden = false; !isHidden; ++count) {
            samples[count] = sample(layers[count], PointF{float(first.X), float(first.Y)});
            isHidden = blending::HidesTheRest(layers, count, samples[count]);
        }
        result = blending::ComposeSamples(stack, std::span(samples).first(count));
        first.X += step;
    }
}

void FillSquare(const LockedImage& image, const MvRect& writable, MvPoint corner, int side,
                Argb value)
{
    const int size = image.BytesPerPixel();
    // Argb begins with its alpha, so a 24-bit pixel skips one byte and takes R, G and B, while a
    // 32-bit one takes all four.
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
            // Rounded up, so that a partial last square gets its value too: 10 columns at step 4
            // take 3 values, at 0, 4 and 8.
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

// A frame's kernel may write straight into the rows of a 32-bit image.
void BlendRowsInPlace(const RenderTile& tile, const LockedImage& image,
                      const std::atomic<bool>& stop)
{
    const MvRect& rect = tile.Rect;
    const SpanKernel kernel = tile.Kernel ? tile.Kernel : BlendFrameSpan;
    for (int y = rect.Top; y < rect.Bottom && !stop; ++y)
        kernel(tile.Stack, {rect.Left, y}, 1,
               image.ArgbRow(y).subspan(size_t(rect.Left), size_t(rect.Right - rect.Left)));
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
    // A kernel fills its span without clipping, so it may write in place when the tile owns the
    // whole rectangle and one value is one 4-byte pixel.
    if (tile.PixelStep == 1 && image.BytesPerPixel() == 4 && tile.Rect == tile.Writable)
        return BlendRowsInPlace(tile, image, stop);
    const auto same = [](MvPoint point) { return point; };
    BlendRows(tile, tile.Kernel ? tile.Kernel : BlendFrameSpan, tile.PixelStep, same, image, stop);
}

void cmBlendStageTile(const RenderTile& tile, const StageView& stage, const LockedImage& image,
                      const std::atomic<bool>& stop)
{
    const auto toPixel = [&](MvPoint point) { return StagePixelOf(stage, point); };
    // The step counts points of the stage, PixelStep pixels of the image: with PixelStep 2 and
    // Reduction 3, values lie 6 points apart and fill squares of 2 pixels.
    BlendRows(tile, tile.Kernel ? tile.Kernel : BlendStageSpan, tile.PixelStep * stage.Reduction,
              toPixel, image, stop);
}

MvPoint StagePixelOf(const StageView& stage, MvPoint point)
{
    const int z = stage.Reduction;
    // With Reduction 3 and the centre at 300, point 30 lands on pixel 110.
    return {point.X / z + stage.Center.X / z, point.Y / z + stage.Center.Y / z};
}

} // namespace movra
