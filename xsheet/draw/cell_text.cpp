/*
 * Decides what one cell of the sheet shows at one frame. ReadCell picks the reader for an effect,
 * the camera or a layer, and the reader fills a CellValue with the raw number, its key flag and
 * the switches that say what may be shown. ShowCell turns that into a mark and a text, and reads
 * the frame before through the same path so that a repeat can be recognised.
 */
#include "xsheet/draw/cell_text.h"

#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "core/values/row_values.h"
#include "core/values/value_text.h"

#include <cmath>

namespace movra {
namespace {

// One frame's reading of a cell, before it is turned into text.
struct CellValue {
    double Value = 0;
    KeyFlag Key = KeyFlag::None;
    bool HasValue = false; ///< Whether there is a text at all.
    bool IsEmpty = false;  ///< No cel, or no mask.
    bool HasMark = true;   ///< Cel and mask numbers have none.
    bool IsInteger = false;
    bool IsLength = false;
    bool Compare = true; ///< Whether a repeat shows as "-".
};

uint32_t CelOf(const ScoreData& score, const ScoreColumn& column, int frame)
{
    return column.IsSubTrack() ? cmGetSubLayerCell(score, column.Layer, column.Kind, frame).Cel
                               : cmGetLayerCell(score, column.Layer, frame).Cel;
}

CellValue ReadParameter(const ScoreData& score, const ScoreColumn& column, ParameterID shown,
                        int frame)
{
    // The normalised id serves both for reading the value and for finding its class, so the length
    // formatting fits the value that was read.
    const ParameterID id = cmNormalizeParameterID(shown);
    const KeyedValue read = GetParameter(score, ObjectOf(score, column, id), frame, id);
    CellValue value;
    value.Value = read.Value;
    value.Key = read.Key;
    value.HasValue = id != ParameterID::None;
    value.IsLength = cmGetParameterClass(id) == ParameterClass::Length;
    return value;
}

// A cel number shows as a whole number with no mark. A layer's own values show only where it has a
// cel, and its pegbar's always; Lower and Upper tracks show no values but their cels.
CellValue ReadLayer(const ScoreData& score, const ScoreColumn& column, int frame)
{
    const ParameterID shown = score.Layers[column.Layer].ShownParameter;
    const uint32_t cel = CelOf(score, column, frame);
    // Testing the frame first keeps frame -1 from being read. A value that comes after a gap is
    // written in full even if it repeats: cels 0, 5, 5 show as nothing, 5 and "-".
    const bool followsCel = frame > 0 && CelOf(score, column, frame - 1) != 0;
    CellValue value;
    if (shown == ParameterID::Cel) {
        value.Value = double(cel);
        value.HasValue = cel != 0;
        value.HasMark = false;
        value.IsInteger = true;
        value.Compare = followsCel;
    } else {
        value = ReadParameter(score, column, shown, frame);
        if (column.IsSubTrack()) {
            value.HasValue = value.HasMark = false;
        } else if (!IsOfLevel(cmNormalizeParameterID(shown), Level::Tap)) {
            // Tap values skip this branch and keep Compare set, so a pegbar value that repeats
            // shows as "-" even across frames without a cel.
            value.HasValue = value.HasMark = cel != 0;
            value.Compare = followsCel;
        }
    }
    // The background follows the cel whichever parameter is shown, so a pegbar value can stand on
    // an empty cell.
    value.IsEmpty = cel == 0;
    return value;
}

// An effect that takes a mask shows nothing where its mask number is 0, and the mask number itself
// as a whole number with no mark.
CellValue ReadEffect(const ScoreData& score, const ScoreColumn& effect, int frame)
{
    const EffectVariable shown = ShownVariableOf(score, effect);
    const auto read = cmGetEffectValue(score, effect, frame, shown.Number);
    CellValue value;
    if (!read) {
        // IsEmpty stays false here, so the cell is blank but does not count as empty.
        value.HasValue = value.HasMark = false;
        return value;
    }
    value.Value = read->Value;
    value.Key = read->Key;
    value.HasValue = true;
    if (!EffectUsesMask(shown.PlugInId))
        return value;
    const auto maskAt = [&](int f) {
        const auto mask = cmGetEffectValue(score, effect, f, kMaskVariable);
        // Truncation makes a mask value of 0.6 count as 0, as does a mask that cannot be read.
        return mask ? std::trunc(mask->Value) : 0;
    };
    const bool isMask = shown.Number == kMaskVariable;
    value.HasValue = maskAt(frame) != 0;
    value.IsEmpty = !value.HasValue;
    value.HasMark = !isMask && value.HasValue;
    value.IsInteger = isMask;
    // As with cels, the first value after a masked-out frame is written in full.
    value.Compare = frame > 0 && maskAt(frame - 1) != 0;
    return value;
}

CellValue ReadCell(const ScoreData& score, const ScoreColumn& column, int frame)
{
    if (column.IsEffect())
        return ReadEffect(score, column, frame);
    if (column.IsCamera())
        return ReadParameter(score, column, score.Camera.ShownParameter, frame);
    return ReadLayer(score, column, frame);
}

} // namespace

MarkKind cmAdjustKeyframeMark(KeyFlag key, int frame, int frameCount)
{
    // The order of the tests matters. An unkeyed frame 0 is still an in-between, and in a sheet of
    // one frame the key is the first key, not the last. With 24 frames, a key at frame 23 is the
    // last key.
    if (key == KeyFlag::None)
        return MarkKind::Inbetween;
    if (frame == 0)
        return MarkKind::FirstKey;
    if (frame == frameCount - 1)
        return MarkKind::LastKey;
    return key == KeyFlag::Continuous ? MarkKind::Continuous : MarkKind::Noncontinuous;
}

std::string cmFormatCellValue(int frame, double value, double previous, bool compare,
                              const ScoreSettings& sheet, bool isLength, bool asInteger)
{
    // The numbers are compared, not their texts, so two values that differ but round to the same
    // decimals are both written out.
    if (frame != 0 && compare && value == previous)
        return "-";
    // The integer flag wins over the length flag.
    const ParameterClass kind = asInteger  ? ParameterClass::Integer
                                : isLength ? ParameterClass::Length
                                           : ParameterClass::Plain;
    return ValueToText(value, kind, sheet);
}

CellShow ShowCell(const ScoreData& score, const ScoreColumn& column, int frame)
{
    const CellValue cell = ReadCell(score, column, frame);
    CellShow show;
    show.IsEmpty = cell.IsEmpty;
    // Without a mark the default MarkKind::None stays, which is different from the Inbetween of an
    // unkeyed value.
    if (cell.HasMark)
        show.Mark = cmAdjustKeyframeMark(cell.Key, frame, score.Header.FrameCount);
    if (cell.HasValue) {
        // The 0 given at frame 0 is never compared, as cmFormatCellValue skips the comparison
        // there.
        const double previous = frame > 0 ? ReadCell(score, column, frame - 1).Value : 0;
        show.Text = cmFormatCellValue(frame, cell.Value, previous, cell.Compare, score.Header,
                                      cell.IsLength, cell.IsInteger);
    }
    return show;
}

std::string cmParameterName(const ScoreData& score, const ScoreColumn& column)
{
    if (column.IsEffect()) {
        const EffectVariable shown = ShownVariableOf(score, column);
        EffectVariableParam variable{};
        int err = 0;
        // The returned success decides the result, and err is not looked at. A failed lookup gives
        // an empty name.
        return mvGetEffectPlugInVariableParam(shown.PlugInId, uint32_t(shown.Number), &variable,
                                              &err)
                   ? std::string(variable.Name)
                   : std::string();
    }
    const ParameterID shown =
        column.IsCamera() ? score.Camera.ShownParameter : score.Layers[column.Layer].ShownParameter;
    const ParameterInfo* info = FindParameter(shown);
    return info ? info->Name : "";
}

} // namespace movra
