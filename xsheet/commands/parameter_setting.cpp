/*
 * Reads the cell at the selection's anchor into a record, and writes the checked rows of such a
 * record over the selected cells. One table ties a row number to a parameter id for the camera and
 * for a layer, and both directions go through it: Get and Set pick the pegbar, camera or layer
 * part by the row, and Writer takes ids and numbers from the record. Absolute numbers are written
 * cell by cell, relative ones by reading, changing and storing a whole frame. All writing happens
 * inside a single EditScore call.
 */
#include "xsheet/commands/parameter_setting.h"

#include "core/entry/selection_values.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "utility/feedback.h"
#include "xsheet/commands/edit_closing.h"

#include <cmath>

namespace movra {

using enum ParameterID;

// The order matters. Rows below kFirstObjectRow are the pegbar's and carry the same id twice, and
// kTransparencyRow is the row with no camera id. Both blocks begin with X and Y, on which
// Writer::Positions relies. Row 12, for example, is CameraRotation for the camera and
// LayerRotation for a layer.
const std::array<ParameterRow, kParameterRowCount> kParameterRows = {{
    {TapPositionX, TapPositionX, true, true},
    {TapPositionY, TapPositionY, true, true},
    {TapPositionZ, TapPositionZ, true, true},
    {TapScaleX, TapScaleX, false, false},
    {TapScaleY, TapScaleY, false, false},
    {TapRotation, TapRotation, false, true},
    {TapCenterX, TapCenterX, true, true},
    {TapCenterY, TapCenterY, true, true},
    {CameraPositionX, LayerPositionX, true, true},
    {CameraPositionY, LayerPositionY, true, true},
    {CameraScaleX, LayerScaleX, false, false},
    {CameraScaleY, LayerScaleY, false, false},
    {CameraRotation, LayerRotation, false, true},
    {CameraCenterX, LayerCenterX, true, true},
    {CameraCenterY, LayerCenterY, true, true},
    {None, LayerTransparency, false, false},
    {CameraMotionBlur, LayerMotionBlur, false, false},
}};

namespace {

// The id must be one that FindParameter knows, since its result is dereferenced with no check.
template <class Row>
RowField<Row> FieldIn(ParameterID id)
{
    return FieldOf<Row>(FindParameter(id)->What);
}

template <class Row>
KeyedValue GetField(const Row& row, ParameterID id)
{
    const RowField<Row> field = FieldIn<Row>(id);
    return {row.*field.Value, row.*field.Key};
}

// The type held by `entry` chooses the half that is written: a double replaces the value, a
// KeyFlag the flag, and the other half stays.
template <class Row>
void SetField(Row& row, ParameterID id, ValueOrKey entry)
{
    const RowField<Row> field = FieldIn<Row>(id);
    if (const double* value = std::get_if<double>(&entry))
        row.*field.Value = *value;
    else
        row.*field.Key = std::get<KeyFlag>(entry);
}

// Looks in both id columns, so CameraRotation and LayerRotation both give row 12. Cel has no row
// of its own and gives row 0, the pegbar's X. The result is -1 where no row matches.
int RowShowing(ParameterID shown)
{
    const ParameterID id = shown == Cel ? TapPositionX : cmNormalizeParameterID(shown);
    for (int row = 0; row < kParameterRowCount; ++row) {
        if (kParameterRows[row].Camera == id || kParameterRows[row].Layer == id)
            return row;
    }
    return -1;
}

// Holds references alone, so it must not outlive the draft, the selection and the record it was
// built from.
struct Writer {
    ScoreData& Draft;
    const ScoreSelection& Cells;
    const ParamSettingInfo& Info;

    void Over(ParameterID id, ValueOrKey entry) const
    {
        for (int layer = Cells.FirstLayer(); layer <= Cells.LastLayer(); ++layer) {
            for (int frame = Cells.FirstFrame(); frame <= Cells.LastFrame(); ++frame)
                WriteCellValue(Draft, Cells.Column(layer), frame, id, entry);
        }
    }

    // A row's value, and its flag for a single cell.
    void cmApplyParameterToSelection(int row) const
    {
        const KeyedValue value = Info.Get(row);
        Over(Info.IdOf(row), value.Value);
        // The record has one flag, the anchor's; over a larger selection it would be stamped on
        // all the cells.
        if (Info.SingleCell)
            Over(Info.IdOf(row), value.Key);
    }

    // New positions from the old ones, frame by frame.
    template <class Frame>
    void Relative(Frame& frame, PositionMode mode, int firstRow, int rowCount) const
    {
        for (int row = firstRow; row < firstRow + rowCount; ++row) {
            if (!Info.Apply[row])
                continue;
            const ParameterID id = Info.IdOf(row);
            const double typed = Info.Get(row).Value;
            double value = GetField(frame, id).Value;
            // Of the rows given, the first two follow the scale, X by ScaleX and Y by ScaleY; a
            // pegbar's Z takes the typed number as it is. At a scale of 50 percent, a typed 10
            // adds 50 * 10 * 0.01 = 5.
            const bool byScale = mode == PositionMode::ScaleRelative && row - firstRow < 2;
            value +=
                byScale ? (row == firstRow ? frame.ScaleX : frame.ScaleY) * typed * 0.01 : typed;
            // A sum that overflows or is not a number leaves this frame's old value in place.
            if (!std::isfinite(value))
                continue;
            // The old value and the typed number can each be in range and their sum outside it, so
            // the sum is what gets checked.
            cmCheckParameterRange(value, id);
            SetField(frame, id, value);
        }
    }

    // Handles a run of position rows that starts at `firstRow` with X and Y: (0, 3) is the
    // pegbar's X, Y and Z, (8, 2) the camera's or layer's X and Y. Unchecked rows are left alone.
    void Positions(int firstRow, int rowCount, PositionMode mode) const
    {
        if (mode == PositionMode::Absolute) {
            for (int row = firstRow; row < firstRow + rowCount; ++row) {
                if (Info.Apply[row])
                    Over(Info.IdOf(row), Info.Get(row).Value);
            }
        } else {
            for (int layer = Cells.FirstLayer(); layer <= Cells.LastLayer(); ++layer)
                RelativeColumn(Cells.Column(layer), firstRow, rowCount, mode);
        }
        // There is nothing to add to a flag, so in the relative modes too it is copied from the
        // record. For more than one cell the loop ends before its first turn.
        for (int row = firstRow; row < firstRow + rowCount && Info.SingleCell; ++row) {
            if (Info.Apply[row])
                Over(Info.IdOf(row), Info.Get(row).Key);
        }
    }

    // Pegbar rows change the pegbar that the column hangs on, found anew through TapOf; the other
    // rows change the camera's or layer's own frame. A layer's cell without a cel is skipped, so a
    // selection with gaps is filled around them.
    void RelativeColumn(const ScoreColumn& column, int firstRow, int rowCount,
                        PositionMode mode) const
    {
        for (int f = Cells.FirstFrame(); f <= Cells.LastFrame(); ++f) {
            if (firstRow < kFirstObjectRow) {
                const int tap = TapOf(Draft, column);
                TapFrame frame = cmGetTapFrame(Draft, tap, f);
                Relative(frame, mode, firstRow, rowCount);
                cmSetTapFrame(Draft, tap, f, frame);
            } else if (column.IsCamera()) {
                CameraFrame frame = cmGetCameraFrame(Draft, f);
                Relative(frame, mode, firstRow, rowCount);
                cmSetCameraFrame(Draft, f, frame);
            } else if (LayerCell cell = cmGetLayerCell(Draft, column.Layer, f); cell.Cel != 0) {
                Relative(cell, mode, firstRow, rowCount);
                cmSetLayerCell(Draft, column.Layer, f, cell);
            }
        }
    }
};

} // namespace

// A layer's cell without a cel has just the pegbar rows. The camera has all but the transparency
// row, for which IdOf would give None.
bool ParamSettingInfo::HasRow(int row) const
{
    if (row < kFirstObjectRow)
        return true;
    return IsObjectEnabled() && (row != kTransparencyRow || !IsCamera);
}

ParameterID ParamSettingInfo::IdOf(int row) const
{
    return IsCamera ? kParameterRows[row].Camera : kParameterRows[row].Layer;
}

// Ask HasRow first for the transparency row: with the camera its id is None, which names no field.
KeyedValue ParamSettingInfo::Get(int row) const
{
    const ParameterID id = IdOf(row);
    if (row < kFirstObjectRow)
        return GetField(Tap, id);
    return IsCamera ? GetField(Camera, id) : GetField(Layer, id);
}

// Changes the record alone; the score stays untouched until cmParameterSetting is given the
// record.
void ParamSettingInfo::Set(int row, ValueOrKey entry)
{
    const ParameterID id = IdOf(row);
    if (row < kFirstObjectRow)
        SetField(Tap, id, entry);
    else if (IsCamera)
        SetField(Camera, id, entry);
    else
        SetField(Layer, id, entry);
}

// Of Camera and Layer just the one that fits the anchor is filled, and the other keeps its
// defaults. The numbers are the anchor's even when many cells are selected.
ParamSettingInfo cmGetParamSettingInfo(const ScoreWindow& window)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreSelection& selection = cmGetScoreWndInfo(window).View.Selection;
    const ScoreColumn anchor = selection.AnchorColumn();
    ParamSettingInfo info;
    info.IsCamera = anchor.IsCamera();
    info.SingleCell = selection.LayerCount() == 1 && selection.FrameCount() == 1;
    info.Frame = selection.AnchorFrame;
    info.FrameCount = score.Header.FrameCount;
    info.Dpi = score.Header.Resolution;
    info.Unit = score.Header.Unit;
    info.Tap = cmGetTapFrame(score, TapOf(score, anchor), info.Frame);
    ParameterID shown = score.Camera.ShownParameter;
    if (info.IsCamera)
        info.Camera = cmGetCameraFrame(score, info.Frame);
    else {
        info.Layer = cmGetLayerCell(score, anchor.Layer, info.Frame);
        shown = score.Layers[anchor.Layer].ShownParameter;
    }
    // This has to follow the filling of Layer, because HasRow looks at its Cel. On a layer's cell
    // without a cel, a shown LayerRotation checks no row.
    if (const int row = RowShowing(shown); row >= 0 && info.HasRow(row))
        info.Apply[row] = true;
    return info;
}

bool cmParameterSetting(ScoreWindow& window, const ParamSettingInfo& info)
{
    mvTimeCursor();
    const ScoreSelection cells = cmGetScoreWndInfo(window).View.Selection;
    return EditScore(window, EditScope::Values,
                     "cmParameterSetting failure :", [&](ScoreData& draft) {
                         const Writer writer = {draft, cells, info};
                         // Positions are written before the scales, since ScaleRelative multiplies
                         // by the scale still in the frame. If a scale goes from 50 to 200 in the
                         // same edit, a typed 10 adds 5; with the scales written first it would
                         // add 20.
                         writer.Positions(0, 3, info.TapMode);
                         for (int row = 3; row < kFirstObjectRow; ++row) {
                             if (info.Apply[row])
                                 writer.cmApplyParameterToSelection(row);
                         }
                         // The anchor's cell decides for the whole selection: if it is a layer's
                         // cell without a cel, the edit ends with the pegbar rows.
                         if (!info.IsObjectEnabled())
                             return true;
                         writer.Positions(kFirstObjectRow, 2, info.ObjectMode);
                         for (int row = kFirstObjectRow + 2; row < kParameterRowCount; ++row) {
                             if (info.Apply[row] && info.HasRow(row))
                                 writer.cmApplyParameterToSelection(row);
                         }
                         return true;
                     });
}

} // namespace movra
