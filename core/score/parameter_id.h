// The numbers of the parameters that a column can show. Files store them.
#pragma once

#include <cstdint>
#include <variant>

namespace movra {

enum class ParameterID : uint16_t {
    None = 0,

    TapPositionX = 1,
    TapPositionY,
    TapPositionZ,
    TapScaleX,
    TapScaleY,
    TapRotation,
    TapCenterX,
    TapCenterY,

    CameraPositionX = 10,
    CameraPositionY,
    CameraScaleX,
    CameraScaleY,
    CameraRotation,
    CameraCenterX,
    CameraCenterY,
    CameraMotionBlur = 18,

    Cel = 51,

    // A layer column's view of its pegbar; cmNormalizeParameterID turns these into the first eight.
    LayerTapPositionX = 53,
    LayerTapPositionY,
    LayerTapPositionZ,
    LayerTapScaleX,
    LayerTapScaleY,
    LayerTapRotation,
    LayerTapCenterX,
    LayerTapCenterY,

    LayerPositionX = 62,
    LayerPositionY,
    LayerScaleX,
    LayerScaleY,
    LayerRotation,
    LayerCenterX,
    LayerCenterY,
    LayerTransparency = 70,
    LayerMotionBlur,
};

/// A variable parameter of an effect, counted from 1.
struct EffectVariable {
    uint32_t PlugInId;
    int Number;

    bool operator==(const EffectVariable&) const = default;
};

/// Whatever a column can show.
using Parameter = std::variant<ParameterID, EffectVariable>;

} // namespace movra
