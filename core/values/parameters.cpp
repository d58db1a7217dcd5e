/*
 * Answers what a parameter is: its level and field, its partner on the other axis, its class, and
 * the range of its values. Built-in parameters are looked up in one table, and their class and
 * range follow from the field; an effect's variables are described by its plug-in instead. The
 * range functions then filter by level, and cmCheckParameterRange clamps a value to the result.
 */
#include "core/values/parameters.h"

#include "core/score/effects.h"

namespace movra {
namespace {

// Each ID stands here once, and so does each pair of level and field, so a search either way has
// one answer. Two more rules are relied on without a check: a level with one field of a kPairs
// entry has the other too, and each LayerTap field also has a Tap row.
constexpr ParameterInfo kParameters[] = {
    {ParameterID::TapPositionX, Level::Tap, Field::PositionX, "P Position X"},
    {ParameterID::TapPositionY, Level::Tap, Field::PositionY, "P Position Y"},
    {ParameterID::TapPositionZ, Level::Tap, Field::PositionZ, "P Position Z"},
    {ParameterID::TapScaleX, Level::Tap, Field::ScaleX, "P Scale X"},
    {ParameterID::TapScaleY, Level::Tap, Field::ScaleY, "P Scale Y"},
    {ParameterID::TapRotation, Level::Tap, Field::RotationZ, "P Rotation"},
    {ParameterID::TapCenterX, Level::Tap, Field::CenterX, "P Center X"},
    {ParameterID::TapCenterY, Level::Tap, Field::CenterY, "P Center Y"},
    {ParameterID::CameraPositionX, Level::Camera, Field::PositionX, "Position X"},
    {ParameterID::CameraPositionY, Level::Camera, Field::PositionY, "Position Y"},
    {ParameterID::CameraScaleX, Level::Camera, Field::ScaleX, "Scale X"},
    {ParameterID::CameraScaleY, Level::Camera, Field::ScaleY, "Scale Y"},
    {ParameterID::CameraRotation, Level::Camera, Field::RotationZ, "Rotation"},
    {ParameterID::CameraCenterX, Level::Camera, Field::CenterX, "Center X"},
    {ParameterID::CameraCenterY, Level::Camera, Field::CenterY, "Center Y"},
    {ParameterID::CameraMotionBlur, Level::Camera, Field::MotionBlur, "Motion Blur"},
    {ParameterID::Cel, Level::Layer, Field::Cel, "Cel Number"},
    {ParameterID::LayerTapPositionX, Level::LayerTap, Field::PositionX, "P Position X"},
    {ParameterID::LayerTapPositionY, Level::LayerTap, Field::PositionY, "P Position Y"},
    {ParameterID::LayerTapPositionZ, Level::LayerTap, Field::PositionZ, "P Position Z"},
    {ParameterID::LayerTapScaleX, Level::LayerTap, Field::ScaleX, "P Scale X"},
    {ParameterID::LayerTapScaleY, Level::LayerTap, Field::ScaleY, "P Scale Y"},
    {ParameterID::LayerTapRotation, Level::LayerTap, Field::RotationZ, "P Rotation"},
    {ParameterID::LayerTapCenterX, Level::LayerTap, Field::CenterX, "P Center X"},
    {ParameterID::LayerTapCenterY, Level::LayerTap, Field::CenterY, "P Center Y"},
    {ParameterID::LayerPositionX, Level::Layer, Field::PositionX, "Position X"},
    {ParameterID::LayerPositionY, Level::Layer, Field::PositionY, "Position Y"},
    {ParameterID::LayerScaleX, Level::Layer, Field::ScaleX, "Scale X"},
    {ParameterID::LayerScaleY, Level::Layer, Field::ScaleY, "Scale Y"},
    {ParameterID::LayerRotation, Level::Layer, Field::RotationZ, "Rotation"},
    {ParameterID::LayerCenterX, Level::Layer, Field::CenterX, "Center X"},
    {ParameterID::LayerCenterY, Level::Layer, Field::CenterY, "Center Y"},
    {ParameterID::LayerTransparency, Level::Layer, Field::Transparency, "Transparency"},
    {ParameterID::LayerMotionBlur, Level::Layer, Field::MotionBlur, "Motion Blur"},
};

// X comes first in each pair, and FindPair hands the IDs out in that order.
constexpr std::pair<Field, Field> kPairs[] = {{Field::PositionX, Field::PositionY},
                                              {Field::ScaleX, Field::ScaleY},
                                              {Field::CenterX, Field::CenterY}};

// As it stands by default, plain and without a range, it is the answer for a parameter that can't
// be found.
struct ValueKind {
    ParameterClass Class = ParameterClass::Plain;
    std::optional<ValueRange> Range = {};
};

ValueKind KindOf(Field field)
{
    switch (field) {
    case Field::ScaleX:
    case Field::ScaleY:
        return {ParameterClass::Plain, ValueRange{0, 10000}};
    case Field::RotationZ:
        return {ParameterClass::Plain, ValueRange{-10000, 10000}};
    case Field::Transparency:
    case Field::MotionBlur:
        return {ParameterClass::Plain, ValueRange{0, 100}};
    case Field::Cel:
        return {ParameterClass::Integer, kCelRange};
    // Positions, Z included, and centers end up here. A new field counts as a length too unless it
    // gets a case of its own.
    default:
        return {ParameterClass::Length, kLengthRange};
    }
}

ValueKind KindOf(ParameterID id)
{
    const ParameterInfo* info = FindParameter(id);
    if (!info)
        return {};
    const ValueKind kind = KindOf(info->What);
    // A LayerTap parameter keeps its class but has no range: LayerTapScaleX is plain without
    // limits, while TapScaleX runs from 0 to 10000. Normalizing the ID first gives the Tap one,
    // which has the range.
    return info->Row == Level::LayerTap ? ValueKind{kind.Class} : kind;
}

ValueKind KindOf(EffectVariable variable)
{
    // Comes before the plug-in is asked: for an effect that uses a mask, this variable is a cel
    // number, so it is an integer with the range of cels.
    if (variable.Number == kMaskVariable && EffectUsesMask(variable.PlugInId))
        return KindOf(Field::Cel);
    EffectVariableParam described;
    if (!mvGetEffectPlugInVariableParam(variable.PlugInId, variable.Number, &described, nullptr))
        return {};
    return {ParameterClass::Plain, ValueRange{described.Minimum, described.Maximum}};
}

ValueKind KindOf(const Parameter& parameter)
{
    // The type that the variant holds picks the overload, so a type added to Parameter needs a
    // KindOf of its own.
    return std::visit([](auto either) { return KindOf(either); }, parameter);
}

std::optional<ValueRange> RangeAtLevel(ParameterID id, Level level)
{
    // The level check lets cmGetCameraRange, for one, answer nothing for TapScaleX, although that
    // ID has a range.
    return IsOfLevel(id, level) ? KindOf(id).Range : std::nullopt;
}

} // namespace

const ParameterInfo* FindParameter(ParameterID id)
{
    const auto* found = std::ranges::find(kParameters, id, &ParameterInfo::Id);
    // Turns the end of the table into null, which callers must test before they use the row.
    return found != std::end(kParameters) ? found : nullptr;
}

const ParameterInfo* FindParameter(Level level, Field field)
{
    const auto* found = std::ranges::find_if(kParameters, [&](const ParameterInfo& info) {
        return info.Row == level && info.What == field;
    });
    return found != std::end(kParameters) ? found : nullptr;
}

bool IsOfLevel(ParameterID id, Level level)
{
    const ParameterInfo* info = FindParameter(id);
    return info && info->Row == level;
}

ParameterID cmNormalizeParameterID(ParameterID id)
{
    const ParameterInfo* info = FindParameter(id);
    // LayerTapScaleX is swapped for the Tap row with the same field, giving TapScaleX. IDs of
    // other levels come back as they are, and one that isn't in the table becomes None.
    if (info && info->Row == Level::LayerTap)
        info = FindParameter(Level::Tap, info->What);
    return info ? info->Id : ParameterID::None;
}

std::optional<ParameterPair> FindPair(ParameterID id)
{
    const ParameterInfo* info = FindParameter(id);
    for (const auto& [x, y] : kPairs) {
        // Either half finds the same pair: LayerScaleX and LayerScaleY both give LayerScaleX,
        // LayerScaleY and true, the last marking a pair of scales. PositionZ, rotation and the
        // other single fields match no entry and give nothing.
        if (info && (info->What == x || info->What == y))
            return ParameterPair{FindParameter(info->Row, x)->Id, FindParameter(info->Row, y)->Id,
                                 x == Field::ScaleX};
    }
    return std::nullopt;
}

ParameterClass cmGetParameterClass(const Parameter& parameter)
{
    // No level is checked here, so LayerTap parameters have a class even though RangeOf finds no
    // range for them.
    return KindOf(parameter).Class;
}

std::optional<ValueRange> cmGetTapRange(ParameterID id)
{
    return RangeAtLevel(id, Level::Tap);
}

std::optional<ValueRange> cmGetCameraRange(ParameterID id)
{
    return RangeAtLevel(id, Level::Camera);
}

std::optional<ValueRange> cmGetLayerRange(ParameterID id)
{
    return RangeAtLevel(id, Level::Layer);
}

std::optional<ValueRange> RangeOf(const Parameter& parameter)
{
    const auto* id = std::get_if<ParameterID>(&parameter);
    // An effect variable belongs to no level, so its range is taken directly.
    if (!id)
        return KindOf(parameter).Range;
    // An ID has one level, so at most one of the three lookups answers and their order doesn't
    // matter. LayerTap and unknown IDs fall through all of them and give nothing.
    if (const auto range = cmGetTapRange(*id))
        return range;
    if (const auto range = cmGetCameraRange(*id))
        return range;
    return cmGetLayerRange(*id);
}

bool cmClampValue(double& value, ValueRange range)
{
    // Both limits belong to the range. With 0 to 10000, a value of 10000 stays and gives true;
    // 12000 becomes 10000 and gives false.
    if (value >= range.Minimum && value <= range.Maximum)
        return true;
    // A NaN fails every comparison, so it gets here and becomes the minimum.
    value = value > range.Maximum ? range.Maximum : range.Minimum;
    return false;
}

bool cmCheckParameterRange(double& value, const Parameter& parameter)
{
    const auto range = RangeOf(parameter);
    // False has two meanings: the value was out of range and has been clamped, or the parameter
    // has no range and the value is untouched.
    return range && cmClampValue(value, *range);
}

} // namespace movra
