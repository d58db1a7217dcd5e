/*
 * Reads, blanks and writes one cell of any column in a common form: a pegbar frame and a row whose
 * type depends on the column. A camera column holds a camera frame, a layer or sub-track a layer
 * cell, and an effect a row of values with no pegbar. WriteColumnCell takes the row out by the
 * type the column calls for, so a cell must come from a column of a matching kind; std::get throws
 * otherwise. A filter then decides which fields, and whether their keys, reach the sheet.
 */
#include "core/edit/column_cells.h"

#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "core/score/effects.h"
#include "core/values/parameters.h"

namespace movra {

// A parameter's place in this list is its index into switches_, so the two must stay the same
// length and in step.
const std::array<ParameterID, SelectivePasteMask::kSwitchCount> SelectivePasteMask::kSwitches = {
    ParameterID::TapPositionX,      ParameterID::TapPositionY,
    ParameterID::TapPositionZ,      ParameterID::TapScaleX,
    ParameterID::TapScaleY,         ParameterID::TapRotation,
    ParameterID::TapCenterX,        ParameterID::TapCenterY,
    ParameterID::LayerPositionX,    ParameterID::LayerPositionY,
    ParameterID::LayerScaleX,       ParameterID::LayerScaleY,
    ParameterID::LayerRotation,     ParameterID::LayerCenterX,
    ParameterID::LayerCenterY,      ParameterID::Cel,
    ParameterID::LayerTransparency, ParameterID::LayerMotionBlur,
};

namespace {

std::optional<size_t> SwitchOf(ParameterID id)
{
    // The camera has no switches of its own. Its parameter is exchanged for the layer's parameter
    // of the same field, so one switch rules both. An id that is still not in the list has no
    // switch.
    if (IsOfLevel(id, Level::Camera))
        id = FindParameter(Level::Layer, FindParameter(id)->What)->Id;
    const auto& order = SelectivePasteMask::kSwitches;
    const auto* found = std::ranges::find(order, cmNormalizeParameterID(id));
    return found != order.end() ? std::optional<size_t>(found - order.begin()) : std::nullopt;
}

bool Passes(const CellFilter& filter, Level level, Field field)
{
    // Without a mask everything passes. With one, a field that has no parameter at this level
    // passes too, since no switch could name it.
    const ParameterInfo* info = filter.Mask ? FindParameter(level, field) : nullptr;
    return !info || filter.Mask->Has(info->Id);
}

template <class Row>
void CopyFields(Row& destination, const Row& source, Level level, const CellFilter& filter)
{
    // Cel ends the loop and is not copied by it; cmPackLayerCell deals with it. A row that lacks
    // one of the fields has a null member pointer for it, which is skipped.
    for (int index = 0; index < static_cast<int>(Field::Cel); ++index) {
        const RowField<Row> field = FieldOf<Row>(Field{index});
        if (!field.Value || !Passes(filter, level, Field{index}))
            continue;
        destination.*field.Value = source.*field.Value;
        // Without this the destination keeps the key it had, even though its value is new.
        if (filter.WithKeys)
            destination.*field.Key = source.*field.Key;
    }
}

void WriteEffectCell(ScoreData& score, const ScoreColumn& effect, int frame,
                     const EffectFrameRow& row, const CellFilter& filter)
{
    const int shown = ShownVariableOf(score, effect).Number;
    for (int variable = 1; variable <= std::ssize(row); ++variable) {
        // For an effect it only matters that there is a mask, not what it names. Variables count
        // from 1 and the row from 0: with variable 2 shown, only row[1] is written.
        if (filter.Mask && variable != shown)
            continue;
        cmSetEffectValue(score, effect, frame, variable, row[variable - 1].Value);
        if (filter.WithKeys)
            cmSetEffectValue(score, effect, frame, variable, row[variable - 1].Key);
    }
}

} // namespace

void SelectivePasteMask::Set(ParameterID id, bool isPasted)
{
    // An id without a switch is ignored here, and Has answers false for it.
    if (const auto index = SwitchOf(id))
        switches_[*index] = isPasted;
}

bool SelectivePasteMask::Has(ParameterID id) const
{
    const auto index = SwitchOf(id);
    return index && switches_[*index];
}

void cmPackTapFrame(TapFrame& destination, const TapFrame& source, const CellFilter& filter)
{
    CopyFields(destination, source, Level::Tap, filter);
}

void cmPackCameraFrame(CameraFrame& destination, const CameraFrame& source,
                       const CellFilter& filter)
{
    CopyFields(destination, source, Level::Camera, filter);
}

void cmPackLayerCell(LayerCell& destination, const LayerCell& source, const CellFilter& filter)
{
    CopyFields(destination, source, Level::Layer, filter);
    if (Passes(filter, Level::Layer, Field::Cel))
        destination.Cel = source.Cel;
}

ColumnCell ReadColumnCell(const ScoreData& score, const ScoreColumn& column, int frame)
{
    // An effect has no pegbar, so that part stays empty. The row must exist, as value() throws
    // when there is none.
    if (column.IsEffect())
        return {{}, cmGetEffectFrameRow(score, column, frame).value()};
    const TapFrame tap = cmGetTapFrame(score, TapOf(score, column), frame);
    if (column.IsCamera())
        return {tap, cmGetCameraFrame(score, frame)};
    LayerCell cell = cmGetLayerCell(score, column.Layer, frame);
    // A sub-track gives only the cel; the other fields are those of the layer's main cell in the
    // same frame. The result is a complete layer cell, which a main track can take as well.
    if (column.IsSubTrack())
        cell.Cel = cmGetSubLayerCell(score, column.Layer, column.Kind, frame).Cel;
    return {tap, cell};
}

ColumnCell BlankColumnCell(const ScoreData& score, const ScoreColumn& column)
{
    if (column.IsEffect())
        return {{}, DefaultEffectRow(ShownVariableOf(score, column).PlugInId).value()};
    // A pegbar's blank frame differs between camera and layer and depends on the size of the
    // camera, so it is made from this sheet's header.
    const TapFrame tap =
        cmInitTapFrame(column.IsCamera(), score.Header.CameraWidth, score.Header.CameraHeight);
    if (column.IsCamera())
        return {tap, cmInitCameraFrame()};
    return {tap, cmInitLayerCell()};
}

void WriteColumnCell(ScoreData& score, const ScoreColumn& column, int frame, const ColumnCell& cell,
                     const CellFilter& filter)
{
    if (column.IsEffect()) {
        WriteEffectCell(score, column, frame, std::get<EffectFrameRow>(cell.Row), filter);
        return;
    }
    // A sub-track takes nothing but the cel. The rest of the cell and its pegbar frame are
    // dropped, so the layer's main track and pegbar stay as they are.
    if (column.IsSubTrack()) {
        cmSetSubLayerCell(score, column.Layer, column.Kind, frame,
                          {std::get<LayerCell>(cell.Row).Cel});
        return;
    }
    // Layers that hang on one pegbar share this frame. When several of them are written in one
    // paste, the last one decides what it holds.
    cmPackTapFrame(score.Taps[TapOf(score, column)].Frames.Edit()[frame], cell.Tap, filter);
    if (column.IsCamera())
        cmPackCameraFrame(score.Camera.Frames.Edit()[frame], std::get<CameraFrame>(cell.Row),
                          filter);
    else
        cmPackLayerCell(score.Layers[column.Layer].Cells.Edit()[frame],
                        std::get<LayerCell>(cell.Row), filter);
}

} // namespace movra
