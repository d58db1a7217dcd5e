// What an X-sheet holds for each frame. The initial values are those of a new row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace movra {

enum class KeyFlag : uint8_t {
    None = 1,
    Continuous = 2,
    Noncontinuous = 3, ///< Ends one run of in-betweens and begins the next.
};

/// One animatable value at one frame.
struct KeyedValue {
    double Value = 0;
    KeyFlag Key = KeyFlag::None;

    bool operator==(const KeyedValue&) const = default;
};

/// What an edit writes into a KeyedValue: either half of it.
using ValueOrKey = std::variant<double, KeyFlag>;

/// Where a pegbar, the camera or a layer stands: in pixels, percent and degrees. Only pegbars use
/// PositionZ; ScaleZ, RotationX and RotationY are merely carried along. The flags lie apart from
/// their values because padding would nearly double the size of a long sheet.
struct Placement {
    double PositionX = 0, PositionY = 0, PositionZ = 0;
    double ScaleX = 100, ScaleY = 100, ScaleZ = 100;
    double RotationX = 0, RotationY = 0, RotationZ = 0;
    double CenterX = 0, CenterY = 0;

    KeyFlag PositionXKey = KeyFlag::None, PositionYKey = KeyFlag::None,
            PositionZKey = KeyFlag::None;
    KeyFlag ScaleXKey = KeyFlag::None, ScaleYKey = KeyFlag::None, ScaleZKey = KeyFlag::None;
    KeyFlag RotationXKey = KeyFlag::None, RotationYKey = KeyFlag::None,
            RotationZKey = KeyFlag::None;
    KeyFlag CenterXKey = KeyFlag::None, CenterYKey = KeyFlag::None;

    bool operator==(const Placement&) const = default;
};

struct TapFrame : Placement {
    bool operator==(const TapFrame&) const = default;
};

struct CameraFrame : Placement {
    KeyFlag MotionBlurKey = KeyFlag::None;
    double MotionBlur = 0; ///< In percent.

    bool operator==(const CameraFrame&) const = default;
};

/// A frame of a layer's main track.
struct LayerCell : Placement {
    KeyFlag TransparencyKey = KeyFlag::None;
    KeyFlag MotionBlurKey = KeyFlag::None;
    uint32_t Cel = 0;          ///< Counted from 1; 0 for none. The CelBank need not have it.
    double Transparency = 100; ///< In percent, and 100 is fully opaque.
    double MotionBlur = 0;

    bool operator==(const LayerCell&) const = default;
};

/// A frame of a Lower or Upper track.
struct SubLayerCell {
    uint32_t Cel = 0;

    bool operator==(const SubLayerCell&) const = default;
};

/// A frame of an effect: its variable parameters, in the plug-in's order.
using EffectFrameRow = std::vector<KeyedValue>;

/// The values that rows have, with those of a Placement first and in the order of files.
enum class Field {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationX,
    RotationY,
    RotationZ,
    CenterX,
    CenterY,
    Transparency,
    MotionBlur,
    Cel,
};

/// Where a value and its flag lie in a row.
template <class Row>
struct RowField {
    double Row::*Value;
    KeyFlag Row::*Key;
};

/// Indexed by Field.
inline constexpr std::array<RowField<Placement>, 11> kPlacementFields = {{
    {&Placement::PositionX, &Placement::PositionXKey},
    {&Placement::PositionY, &Placement::PositionYKey},
    {&Placement::PositionZ, &Placement::PositionZKey},
    {&Placement::ScaleX, &Placement::ScaleXKey},
    {&Placement::ScaleY, &Placement::ScaleYKey},
    {&Placement::ScaleZ, &Placement::ScaleZKey},
    {&Placement::RotationX, &Placement::RotationXKey},
    {&Placement::RotationY, &Placement::RotationYKey},
    {&Placement::RotationZ, &Placement::RotationZKey},
    {&Placement::CenterX, &Placement::CenterXKey},
    {&Placement::CenterY, &Placement::CenterYKey},
}};

/// Where an animatable field lies in a kind of row; both null when that kind has none.
template <class Row>
constexpr RowField<Row> FieldOf(Field field)
{
    if (const auto index = static_cast<size_t>(field); index < kPlacementFields.size())
        return {kPlacementFields[index].Value, kPlacementFields[index].Key};
    if constexpr (requires { &Row::Transparency; }) {
        if (field == Field::Transparency)
            return {&Row::Transparency, &Row::TransparencyKey};
    }
    if constexpr (requires { &Row::MotionBlur; }) {
        if (field == Field::MotionBlur)
            return {&Row::MotionBlur, &Row::MotionBlurKey};
    }
    return {};
}

} // namespace movra
