// The outline of a cel, as the Stage draws it: polylines traced from the cel's picture, kept in its
// file as a tag when the preference says so.
#pragma once

#include "render/transform/matrix.h"
#include "stage/drag_math.h"
#include "utility/memory.h"

#include <optional>
#include <string>
#include <vector>

namespace movra {

/// Polylines in the cel's pixels.
using CelOutline = std::vector<std::vector<MvPoint>>;

/// What a block of the outline tag holds; nothing when it is malformed: too short for its counts.
std::optional<CelOutline> ParseCelOutline(MemHandle block);

/// Traces a cel's picture. A failure answers 0, and for want of memory leaves message 15 pending.
OwnedHandle cmMakeCelOutline(uint32_t plugInNumber, const std::string& path, uint32_t frameInFile,
                             uint32_t layerInFile, int& err);

/// Stores an outline in the cel's file, which is replaced; false when that cannot be done.
bool cmSaveCelOutlineTag(const std::string& path, MemHandle outline, int& err);

/// Where and how an outline or a frame goes into the stage image.
struct StagePen {
    AffineMatrix Matrix = kIdentity; ///< From the cel's pixels to the stage.
    StageMapping Mapping;
    int Width = 1;
    ColorRef Color = 0;
};

/// Draws a cel's outline: from its tag, or else traced now and stored if `doesSave`. A cel whose
/// outline can be neither read nor made draws nothing, and leaves nothing pending.
void cmDrawCelOutline(const std::string& path, uint32_t frameInFile, uint32_t layerInFile,
                      MemHandle image, const StagePen& pen, bool doesSave);

} // namespace movra
