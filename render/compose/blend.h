// Composing the layers' samples into pixels: front to back until one hides the rest, and then back
// to front over the background.
#pragma once

#include "render/compose/layers.h"

#include <atomic>
#include <span>

namespace movra {

/// What the pixels of a tile are composed from.
struct LayerStack {
    std::span<const CompositeLayer> Layers; ///< From the frontmost that meets the tile; not empty.
    Argb Background = {};
    bool DoubleEdge = false; ///< Edges over nothing are mixed with the background's colour.
};

/// Fills `out` with the pixels at `first` and, `step` apart, to the right of it. A faster kernel
/// may take the place of a plain one if it gives the same bytes.
using SpanKernel = void (*)(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);

/// The plain kernels.
void BlendFrameSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);
void BlendStageSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);

/// One rectangle of work.
struct RenderTile {
    LayerStack Stack;
    MvRect Rect = {};            ///< In the frame, or on the stage.
    MvRect Writable = {};        ///< The pixels of the image that are this tile's alone.
    int PixelStep = 1;           ///< One value fills a square of this side.
    SpanKernel Kernel = nullptr; ///< Null for the plain one.
};

/// Compose a tile into an image of 24 or 32 bits, unless they are stopped on the way.
void cmBlendTile(const RenderTile& tile, const LockedImage& image, const std::atomic<bool>& stop);
void cmBlendStageTile(const RenderTile& tile, const StageView& stage, const LockedImage& image,
                      const std::atomic<bool>& stop);

/// The pixel of the Stage's image that shows a point of the stage.
MvPoint StagePixelOf(const StageView& stage, MvPoint point);

} // namespace movra
