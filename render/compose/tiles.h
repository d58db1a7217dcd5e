// Cutting an image into tiles, and having workers compose them. The grids are part of the picture,
// since a tile leaves out the layers in front that do not meet it; which worker takes which is not.
#pragma once

#include "render/compose/layers.h"
#include "render/host.h"

#include <span>

namespace movra {

/// Composes sorted layers into a frame over the background colour, and shows each finished tile in
/// the view, if there is one. False when the user has cancelled; the tiles left unfinished then
/// hold the background.
bool cmRenderTiles(std::span<const CompositeLayer> layers, const CompositeInfo& settings,
                   const LockedImage& image, CompositeView* view);

/// The same into the Stage's image.
bool cmRenderStageTiles(std::span<const CompositeLayer> layers, const CompositeInfo& settings,
                        const LockedImage& image, const StageView& stage);

} // namespace movra
