// Parameter Settings: every animatable value of the selected main cells at once.
#pragma once

#include "core/edit/score_window.h"

#include <array>

namespace movra {

enum class PositionMode : uint32_t {
    Absolute = 1,
    Relative,      ///< The typed number is added to each frame's value.
    ScaleRelative, ///< The same, times the frame's own scale in percent; the scales are left alone.
};

/// A row of the dialog: a pegbar value (rows 0 to 7) or one of the camera or the layer.
struct ParameterRow {
    ParameterID Camera; ///< None for a row that the camera has not.
    ParameterID Layer;
    bool IsLength;
    bool IsSigned;
};

inline constexpr int kParameterRowCount = 17;
inline constexpr int kFirstObjectRow = 8;
inline constexpr int kTransparencyRow = 15;
extern const std::array<ParameterRow, kParameterRowCount> kParameterRows;

/// The values of the selection's anchor, and what of them is to be written.
struct ParamSettingInfo {
    bool IsCamera = false;
    bool SingleCell = false; ///< Only then are the keyframe flags written.
    int Frame = 0;           ///< Of the anchor.
    int FrameCount = 0;
    int Dpi = 72;
    LengthUnit Unit = LengthUnit::Pixels;
    TapFrame Tap;
    CameraFrame Camera;
    LayerCell Layer;
    PositionMode TapMode = PositionMode::Absolute;
    PositionMode ObjectMode = PositionMode::Absolute;
    std::array<bool, kParameterRowCount> Apply = {};

    /// The camera's or layer's own values can be set: always for the camera, for a layer's cell
    /// that holds a cel.
    bool IsObjectEnabled() const { return IsCamera || Layer.Cel != 0; }
    bool HasRow(int row) const;
    ParameterID IdOf(int row) const;
    KeyedValue Get(int row) const;
    void Set(int row, ValueOrKey entry);
};

/// The record for the selection, with the row of the parameter that its column shows checked.
ParamSettingInfo cmGetParamSettingInfo(const ScoreWindow& window);

/// Writes the checked rows over the selection, and finishes the edit.
bool cmParameterSetting(ScoreWindow& window, const ParamSettingInfo& info);

} // namespace movra
