// Which layers take part in a frame, where they lie and in what order.
#pragma once

#include "render/cels/cel_cache.h"
#include "render/transform/placement.h"

#include <vector>

namespace movra {

/// How the Stage looks at the sheet: at all of the stage, through no camera.
struct StageView {
    int Width = 0; ///< A multiple of 8, as the height is.
    int Height = 0;
    MvPoint Center = {0, 0}; ///< Where the origin lies, from the top left corner.
    int Reduction = 1;       ///< The stage's units to a pixel of its image: 1, 2, 4 or 8.
    ColorRef StageBackColor = 0xFFFFFF;
    bool DoesEffectWhenDrawStage = false;
};

/// A layer at one frame, with the values that are in force there.
struct CompositeLayer : MatrixPair, MotionMatrices {
    int LayerIndex = 0;
    LayerRecipe Recipe;
    BlendMode Blend = BlendMode::Normal;
    bool TilesX = false;
    bool TilesY = false;
    double Transparency = 100; ///< In percent, above 0.
    double MotionBlur = 0;     ///< In percent; the MotionMatrices count only when it is above 0.
    double PositionZ = 0;
    int Samples = 1; ///< Along each side of a pixel.

    SharedLayerImage Image;
    MvRect Bounds = {}; ///< The output pixels that it can touch.
};

/// The layers that show something, from the last to the first, complete but for their images and
/// bounds. `stage` is null for a frame.
std::vector<CompositeLayer> CollectLayers(const ScoreData& score, int frame,
                                          const CompositeInfo& settings, const StageView* stage);

/// Where a layer that has its image lies in the output.
MvRect BoundsOf(const CompositeLayer& layer);

/// Whether the layer shows its image moved by whole pixels, one sample a pixel: each row of the
/// output then reads one row of the image.
bool MovesByWholePixels(const CompositeLayer& layer);

/// Puts the frontmost layer first, and drops those that are behind the camera's back.
void cmSortLayersByDepth(const ScoreData& score, std::vector<CompositeLayer>& layers, int frame);

} // namespace movra
