/*
 * Finds the selection, parameter and CelBank that a command works on, and writes single values
 * with a range check.
 */
#include "xsheet/commands/value_writing.h"

#include "core/entry/selection_values.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "core/values/parameters.h"

#include <cmath>

namespace movra {

// Refers to the window's own selection; copy it to keep or alter it separately.
const ScoreSelection& SelectionOf(const ScoreWindow& window)
{
    return cmGetScoreWndInfo(window).View.Selection;
}

Parameter CelParameterOf(const ScoreData& score, const ScoreColumn& column)
{
    if (column.IsEffect())
        return EffectVariable{cmGetEffectLayerRecord(score, column).PlugInId, kMaskVariable};
    return ParameterID::Cel;
}

int CelBankOf(const ScoreData& score, const ScoreColumn& column)
{
    // Effects are tested first, as the camera has them too; the camera must leave before its
    // column is used to index Layers.
    if (column.IsEffect())
        return cmGetEffectLayerRecord(score, column).MaskCelBank;
    if (column.IsCamera())
        return kNone;
    const LayerRecord& layer = score.Layers[column.Layer];
    switch (column.Kind) {
    case TrackKind::Lower:
        return layer.Lower.CelBank;
    case TrackKind::Upper:
        return layer.Upper.CelBank;
    default:
        return layer.CelBank;
    }
}

void WriteValue(ScoreData& score, const ScoreColumn& column, int frame, const Parameter& parameter,
                double value)
{
    // Catches overflow as well: 1e308 times 10 is infinite and leaves the cell alone.
    if (!std::isfinite(value))
        return;
    cmCheckParameterRange(value, parameter);
    WriteCellValue(score, column, frame, parameter, value);
}

Parameter ShownParameterOf(const ScoreWindow& window)
{
    Parameter parameter = cmGetCurrentParameter(window);
    // An effect variable is answered as it is.
    if (auto* id = std::get_if<ParameterID>(&parameter))
        *id = cmNormalizeParameterID(*id);
    return parameter;
}

} // namespace movra
