/*
 * Reads and writes a row's value through two member pointers, one to the value and one to its key
 * flag. Locate finds them by id, Get and Set follow them, and the functions of each level only fix
 * row type and level. The sheet functions choose the level by the id, then the row by object and
 * frame.
 */
#include "core/values/row_values.h"

#include "core/host.h"

#include <cmath>

namespace movra {
namespace {

// Empty when the id is unknown or belongs to another level, so callers have to test Value before
// following it.
template <class Row>
RowField<Row> Locate(ParameterID id, Level level)
{
    const ParameterInfo* info = FindParameter(id);
    return info && info->Row == level ? FieldOf<Row>(info->What) : RowField<Row>();
}

template <class Row>
KeyedValue Get(ParameterID id, Level level, const Row& row)
{
    const RowField<Row> field = Locate<Row>(id, level);
    // Only Value is tested, so a field that has it must have Key as well.
    return field.Value ? KeyedValue{row.*field.Value, row.*field.Key} : KeyedValue();
}

// Moves the position along with a centre that moves by (dx, dy) in the row's own space.
void FollowCenter(Placement& row, double dx, double dy)
{
    if (!Host().GetEditPreferences().IsCorrectionPosition)
        return;
    const double angle = row.RotationZ * kRadiansPerDegree;
    // Scales are percentages, and are applied before the rotation: a dx of 10 at ScaleX 50 gives
    // 5, which a RotationZ of 90 turns into a shift of PositionY.
    const double x = dx * row.ScaleX * 0.01;
    const double y = dy * row.ScaleY * 0.01;
    row.PositionX += std::cos(angle) * x - std::sin(angle) * y;
    row.PositionY += std::sin(angle) * x + std::cos(angle) * y;
    // At the limit the shift is cut short: 49998 moved by 5 ends at 50000.
    cmClampValue(row.PositionX, kLengthRange);
    cmClampValue(row.PositionY, kLengthRange);
}

template <class Row>
void Set(ParameterID id, Level level, Row& row, ValueOrKey entry)
{
    const RowField<Row> field = Locate<Row>(id, level);
    if (!field.Value)
        return;
    if (const auto* key = std::get_if<KeyFlag>(&entry)) {
        row.*field.Key = *key;
        return;
    }
    double& stored = row.*field.Value;
    const double value = std::get<double>(entry);
    // The address tells a centre from other fields in any row type, with no list of ids.
    if (&stored == &row.CenterX)
        FollowCenter(row, value - stored, 0);
    else if (&stored == &row.CenterY)
        FollowCenter(row, 0, value - stored);
    // Stored last, because the shift above is the new centre less the old one.
    stored = value;
}

} // namespace

double cmGetTapValue(ParameterID id, const TapFrame& row)
{
    return Get(id, Level::Tap, row).Value;
}

double cmGetCameraValue(ParameterID id, const CameraFrame& row)
{
    return Get(id, Level::Camera, row).Value;
}

double cmGetLayerValue(ParameterID id, const LayerCell& row)
{
    return Get(id, Level::Layer, row).Value;
}

KeyFlag cmGetTapKeyFlag(ParameterID id, const TapFrame& row)
{
    return Get(id, Level::Tap, row).Key;
}

KeyFlag cmGetCameraKeyFlag(ParameterID id, const CameraFrame& row)
{
    return Get(id, Level::Camera, row).Key;
}

KeyFlag cmGetLayerKeyFlag(ParameterID id, const LayerCell& row)
{
    return Get(id, Level::Layer, row).Key;
}

void cmSetTapValue(ParameterID id, TapFrame& row, ValueOrKey entry)
{
    Set(id, Level::Tap, row, entry);
}

void cmSetCameraValue(ParameterID id, CameraFrame& row, ValueOrKey entry)
{
    Set(id, Level::Camera, row, entry);
}

void cmSetLayerValue(ParameterID id, LayerCell& row, ValueOrKey entry)
{
    Set(id, Level::Layer, row, entry);
}

KeyedValue GetParameter(const ScoreData& score, int object, int frame, ParameterID id)
{
    // The object and the frame index the rows unchecked, so they must lie in the sheet whenever
    // the id has a level here.
    if (IsOfLevel(id, Level::Tap)) {
        const TapFrame& row = score.Taps[object].Frames[frame];
        return {cmGetTapValue(id, row), cmGetTapKeyFlag(id, row)};
    }
    if (IsOfLevel(id, Level::Camera)) {
        const CameraFrame& row = score.Camera.Frames[frame];
        return {cmGetCameraValue(id, row), cmGetCameraKeyFlag(id, row)};
    }
    if (IsOfLevel(id, Level::Layer)) {
        const LayerCell& row = score.Layers[object].Cells[frame];
        return {cmGetLayerValue(id, row), cmGetLayerKeyFlag(id, row)};
    }
    return {};
}

void SetParameter(ScoreData& score, int object, int frame, ParameterID id, ValueOrKey entry)
{
    // Edit() is called only once the level matches, so an id of no level leaves the sheet alone.
    if (IsOfLevel(id, Level::Tap))
        cmSetTapValue(id, score.Taps[object].Frames.Edit()[frame], entry);
    else if (IsOfLevel(id, Level::Camera))
        cmSetCameraValue(id, score.Camera.Frames.Edit()[frame], entry);
    else if (IsOfLevel(id, Level::Layer))
        cmSetLayerValue(id, score.Layers[object].Cells.Edit()[frame], entry);
}

int ObjectOf(const ScoreData& score, const ScoreColumn& column, ParameterID id)
{
    // A camera id also gets the column's layer, which GetParameter and SetParameter then ignore.
    return IsOfLevel(id, Level::Tap) ? TapOf(score, column) : column.Layer;
}

void cmSetTapRangeValue(ScoreData& score, int tapA, int tapB, int frameA, int frameB,
                        ParameterID id, ValueOrKey entry)
{
    // Without this, SetParameter would take the pegbar numbers for layers, or write the camera's
    // row once for each pegbar.
    if (!IsOfLevel(id, Level::Tap))
        return;
    for (int tap = std::min(tapA, tapB); tap <= std::max(tapA, tapB); ++tap) {
        for (int frame = std::min(frameA, frameB); frame <= std::max(frameA, frameB); ++frame)
            SetParameter(score, tap, frame, id, entry);
    }
}

} // namespace movra
