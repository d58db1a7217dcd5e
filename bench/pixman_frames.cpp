/*
 * Draws the benchmark's frames with pixman and times it. Compose first has SourceOf make a
 * premultiplied copy of each cel, then starts the clock and draws the layers of each frame into
 * one target buffer that all frames share. The copies stay in a map keyed by the cel's address, so
 * a later Compose finds them again. A LayerImage must therefore keep its address and its pixels
 * for as long as this object is used.
 */
#include "bench/pixman_frames.h"

#include "bench/report.h"

#include <pixman.h>

namespace movra {
namespace {

// Blend modes without a case of their own are drawn as a plain OVER.
pixman_op_t OperatorOf(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Add:
        return PIXMAN_OP_ADD;
    case BlendMode::Screen:
        return PIXMAN_OP_SCREEN;
    case BlendMode::Multiply:
        return PIXMAN_OP_MULTIPLY;
    default:
        return PIXMAN_OP_OVER;
    }
}

// pixman maps the target's pixels into the source, as the inverse matrix does, but from the cut
// out part.
pixman_transform_t TransformOf(const CompositeLayer& layer)
{
    const AffineMatrix& m = layer.Inverse;
    const MvRect& crop = layer.Image->CropRect;
    // The source holds just the cut out part, so its corner is taken off the offsets. With
    // crop.Left at 100, a target pixel that maps to column 130 of the full image reads column 30
    // of the source.
    pixman_f_transform_t exact = {
        {{m[0], m[1], m[2] - float(crop.Left)}, {m[3], m[4], m[5] - float(crop.Top)}, {0, 0, 1}}};
    pixman_transform_t transform;
    pixman_transform_from_pixman_f_transform(&transform, &exact);
    return transform;
}

} // namespace

// `frame_` draws straight into the memory of `target_`, so `target_` has to be declared before it
// and never resized. The stride is in bytes, four to a pixel.
PixmanFrames::PixmanFrames(int width, int height)
    : width_(width), height_(height), target_(size_t(width) * size_t(height)),
      frame_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, target_.data(), width * 4))
{}

PixmanFrames::~PixmanFrames()
{
    // pixman does not own the pixel buffers. The images are released here, before the members that
    // hold their memory are destroyed.
    for (auto& [image, source] : sources_)
        pixman_image_unref(source.second);
    pixman_image_unref(frame_);
}

// pixman wants its colours premultiplied, so each cel is copied once, before the clock runs.
pixman_image_t* PixmanFrames::SourceOf(const LayerImage& image)
{
    // The first request creates an empty entry, whose null source means that the copy is still to
    // be made. The vector is sized once, because the pixman image keeps a pointer to its data.
    auto& [pixels, source] = sources_[&image];
    if (source)
        return source;
    const LockedImage& lock = image.Lock;
    pixels.resize(size_t(lock.Width()) * size_t(lock.Height()));
    uint32_t* out = pixels.data();
    for (int y = 0; y < lock.Height(); ++y) {
        for (const Argb pixel : lock.ArgbRow(y)) {
            // Rounds down: a level of 200 at alpha 128 becomes 25600 / 255 = 100. At alpha 255 the
            // level is unchanged.
            const auto times = [&](uint8_t level) { return uint32_t(level * pixel.A / 255); };
            *out++ = uint32_t(pixel.A) << 24 | times(pixel.R) << 16 | times(pixel.G) << 8 |
                     times(pixel.B);
        }
    }
    source = pixman_image_create_bits(PIXMAN_a8r8g8b8, lock.Width(), lock.Height(), pixels.data(),
                                      lock.Width() * 4);
    return source;
}

double PixmanFrames::Compose(std::span<const FrameLayers> frames, Filter filter)
{
    for (const FrameLayers& frame : frames) {
        for (const CompositeLayer& layer : frame.Layers)
            SourceOf(*layer.Image);
    }
    const Stopwatch clock;
    for (const FrameLayers& frame : frames) {
        std::fill(target_.begin(), target_.end(), frame.Background);
        // Layers are listed from the front, so the last is drawn first. Testing before the
        // decrement keeps the unsigned index from wrapping when there are none.
        for (size_t i = frame.Layers.size(); i-- > 0;) {
            const CompositeLayer& layer = frame.Layers[i];
            pixman_image_t* source = SourceOf(*layer.Image);
            const pixman_transform_t transform = TransformOf(layer);
            pixman_image_set_transform(source, &transform);
            pixman_image_set_filter(
                source, filter == Filter::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                nullptr, 0);
            pixman_image_set_repeat(source, layer.TilesX || layer.TilesY ? PIXMAN_REPEAT_NORMAL
                                                                         : PIXMAN_REPEAT_NONE);
            MvRect area = {0, 0, width_, height_};
            mvIntersectRect(&area, &area, &layer.Bounds);
            // pixman applies the transform to the source position, so that is given in target
            // coordinates and equals the destination.
            pixman_image_composite32(OperatorOf(layer.Blend), source, nullptr, frame_, area.Left,
                                     area.Top, 0, 0, area.Left, area.Top, area.Right - area.Left,
                                     area.Bottom - area.Top);
        }
    }
    return clock.Milliseconds();
}

} // namespace movra
