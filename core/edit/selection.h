// Which cells of an X-sheet are selected.
#pragma once

#include "core/score/columns.h"

#include <algorithm>

namespace movra {

/// A range of frames in one column, or in the main columns of neighbouring layers. The anchor is
/// where it began, and may lie after the end. At first it is the camera's first frame.
struct ScoreSelection {
    int AnchorLayer = 0;
    int EndLayer = 0;
    int AnchorFrame = 0;
    int EndFrame = 0;
    int Effect = kNone;
    ColumnOwner Owner = ColumnOwner::Camera;
    TrackKind Kind = TrackKind::Main;

    /// The frames of one column.
    static ScoreSelection Of(const ScoreColumn& column, int anchorFrame, int endFrame)
    {
        return {column.Layer,  column.Layer, anchorFrame, endFrame,
                column.Effect, column.Owner, column.Kind};
    }

    int FirstLayer() const { return std::min(AnchorLayer, EndLayer); }
    int LastLayer() const { return std::max(AnchorLayer, EndLayer); }
    int LayerCount() const { return LastLayer() - FirstLayer() + 1; }
    int FirstFrame() const { return std::min(AnchorFrame, EndFrame); }
    int LastFrame() const { return std::max(AnchorFrame, EndFrame); }
    int FrameCount() const { return LastFrame() - FirstFrame() + 1; }

    /// The selected column of a layer.
    ScoreColumn Column(int layer) const
    {
        return {Owner, layer, Kind, Kind == TrackKind::Effect ? Effect : kNone};
    }
    ScoreColumn AnchorColumn() const { return Column(AnchorLayer); }

    bool operator==(const ScoreSelection&) const = default;
};

inline constexpr uint8_t kCellIsSelected = 0x80;
inline constexpr uint8_t kCellIsAnchor = 0x40;

/// A cell's selection marks. They follow from the selection, so the sheet does not hold them, and
/// selecting never has to copy a track.
inline uint8_t cmGetCellFlags(const ScoreSelection& selection, const ScoreColumn& column, int frame)
{
    if (column != selection.Column(
                      std::clamp(column.Layer, selection.FirstLayer(), selection.LastLayer())) ||
        frame < selection.FirstFrame() || frame > selection.LastFrame())
        return 0;
    const bool isAnchor = column.Layer == selection.AnchorLayer && frame == selection.AnchorFrame;
    return isAnchor ? kCellIsSelected | kCellIsAnchor : kCellIsSelected;
}

} // namespace movra
