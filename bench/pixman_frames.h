// The same frames composed by pixman, the yardstick of the benchmark: each layer drawn over the
// ones behind it through its matrix, with one of pixman's filters.
#pragma once

#include "render/compose/layers.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

using pixman_image_t = union pixman_image;

namespace movra {

/// A frame's layers, from the front to the back, and its background.
struct FrameLayers {
    std::vector<CompositeLayer> Layers;
    PixelValue Background = 0;
};

class PixmanFrames {
public:
    enum class Filter { Nearest, Bilinear };

    PixmanFrames(int width, int height);
    PixmanFrames(const PixmanFrames&) = delete;
    PixmanFrames& operator=(const PixmanFrames&) = delete;
    ~PixmanFrames();

    /// Composes each frame once; the milliseconds that they took.
    double Compose(std::span<const FrameLayers> frames, Filter filter);

private:
    pixman_image_t* SourceOf(const LayerImage& image);

    int width_;
    int height_;
    std::vector<uint32_t> target_;
    pixman_image_t* frame_ = nullptr;
    std::map<const LayerImage*, std::pair<std::vector<uint32_t>, pixman_image_t*>> sources_;
};

} // namespace movra
