// Where a cel comes from, and reading it from there.
#pragma once

#include "core/score/records.h"
#include "plugin-manager/file_plug_ins.h"

#include <optional>
#include <string_view>

namespace movra {

/// What one track shows at one frame. The initial value is a track that shows nothing.
struct CelSlot {
    std::string Path;
    uint32_t FrameInFile = 0;
    uint32_t LayerInFile = 0;
    double PositionZ = 0; ///< Of the pegbar; a file plug-in may draw by it.

    bool IsEmpty() const { return Path.empty(); }
    bool operator==(const CelSlot&) const = default;
};

inline void cmClearCelSlot(CelSlot& slot)
{
    slot = {};
}

/// The slot of a cel number; an empty one for a number, or a CelBank, that has no cel.
CelSlot FindCel(const ScoreData& score, int celBank, uint32_t number,
                double positionZ = MV_NO_POSITION_Z);

/// Whether a path has the extension of a layered image, whose alpha always counts.
bool cmIsPsdFile(std::string_view path);

/// Whether a plug-in's answer and code mean success. If not, `err` is given a code if it has none.
bool HasSucceeded(int answer, int& err);

/// The file plug-in that reads a path.
std::optional<FilePlugInInfo> FindReader(const std::string& path, int& err);

/// Reads an image of 24 or 32 bits through a file plug-in.
OwnedHandle ReadImageFile(uint32_t plugInNumber, const CelSlot& slot, int bitCount, int& err);

/// Reads a cel of a sheet as an image of 32 bits. If it is an X-sheet itself, it is composited at
/// the same frame, or at its last, and as finely as the enclosing sheet is.
OwnedHandle cmReadCel(const CelSlot& slot, const ScoreData& enclosing, int frame, int& err);

} // namespace movra
