/*
 * Reads and writes the values that cells show, one cell or a whole selection at a time.
 * cmSetSelectionValue walks the cells in a draft of the score, and WriteCellValue picks the Write
 * overload for a ParameterID or an EffectVariable. Writers and readers alike ask Accepts first, so
 * what a cell shows and what it takes follow one rule. Accepts needs normalised ids;
 * cmGetSelectedValue and cmIsParameterEditable see to that themselves, and the other functions
 * leave it to their callers.
 */
#include "core/entry/selection_values.h"

#include "core/edit/change.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "core/score/effects.h"
#include "core/values/row_values.h"
#include "utility/feedback.h"

#include <cmath>

namespace movra {
namespace {

// Whether an effect is switched off at a frame by a mask number of 0.
bool LacksMask(const ScoreData& score, const ScoreColumn& effect, int frame)
{
    // The fraction is dropped, so 0.6 counts as 0 too. An effect that has no mask value, or whose
    // plug-in uses none, does not count as switched off.
    const auto mask = cmGetEffectValue(score, effect, frame, kMaskVariable);
    return mask && std::trunc(mask->Value) == 0 &&
           EffectUsesMask(ShownVariableOf(score, effect).PlugInId);
}

uint32_t CelAt(const ScoreData& score, const ScoreColumn& column, int frame)
{
    return column.IsSubTrack() ? cmGetSubLayerCell(score, column.Layer, column.Kind, frame).Cel
                               : cmGetLayerCell(score, column.Layer, frame).Cel;
}

// Whether a cell of a track can take a value for a normalised id.
bool Accepts(const ScoreData& score, const ScoreColumn& column, int frame, ParameterID id)
{
    // The order matters: a Lower or Upper track takes nothing but a cel number, so it must be
    // dealt with before the pegbar test, which passes for camera and empty layer cells alike.
    if (column.IsSubTrack())
        return id == ParameterID::Cel;
    if (IsOfLevel(id, Level::Tap))
        return true;
    if (column.IsCamera())
        return IsOfLevel(id, Level::Camera);
    // An empty cell still takes a cel number, or it could never be filled; its other layer values
    // are refused until that number is not 0.
    return id == ParameterID::Cel ||
           (IsOfLevel(id, Level::Layer) && CelAt(score, column, frame) != 0);
}

bool Accepts(const ScoreData& score, const ScoreColumn& effect, int frame, EffectVariable variable)
{
    // The mask number is exempt from the mask test, or an effect at 0 could not be switched on
    // again. A true result also means that cmGetEffectValue has a value here, which the readers
    // rely on.
    return cmGetEffectValue(score, effect, frame, variable.Number) &&
           (variable.Number == kMaskVariable || !LacksMask(score, effect, frame));
}

void WriteCel(ScoreData& score, const ScoreColumn& column, int frame, double value)
{
    // Clamped before the cast, since converting a double that does not fit uint32_t is undefined.
    // The cast drops the fraction: 3.9 becomes 3, and 0.4 becomes 0, which clears the cell.
    cmClampValue(value, kCelRange);
    const auto cel = static_cast<uint32_t>(value);
    if (column.IsSubTrack()) {
        cmSetSubLayerCell(score, column.Layer, column.Kind, frame, {cel});
        return;
    }
    LayerCell cell = cel == 0 ? cmInitLayerCell() : cmGetLayerCell(score, column.Layer, frame);
    cell.Cel = cel;
    cmSetLayerCell(score, column.Layer, frame, cell);
}

void Write(ScoreData& score, const ScoreColumn& column, int frame, ParameterID id, ValueOrKey entry)
{
    if (column.IsEffect() || !Accepts(score, column, frame, id))
        return;
    // A KeyFlag must not get here with Cel, as std::get would throw. cmSetSelectionValue stops it,
    // but WriteCellValue leaves that to its caller.
    if (id == ParameterID::Cel)
        WriteCel(score, column, frame, std::get<double>(entry));
    else
        SetParameter(score, ObjectOf(score, column, id), frame, id, entry);
}

void Write(ScoreData& score, const ScoreColumn& effect, int frame, EffectVariable variable,
           ValueOrKey entry)
{
    if (!effect.IsEffect() || !Accepts(score, effect, frame, variable))
        return;
    cmSetEffectValue(score, effect, frame, variable.Number, entry);
    // Only writing a mask number leads here, since Accepts turns other variables away while the
    // mask is 0. The whole row is then reset, just as cel 0 resets a layer cell.
    if (LacksMask(score, effect, frame))
        cmSetEffectFrameRow(score, effect, frame, DefaultEffectRow(variable.PlugInId).value());
}

void Write(ScoreData& score, const ScoreSelection& cells, const Parameter& parameter,
           ValueOrKey entry)
{
    for (int layer = cells.FirstLayer(); layer <= cells.LastLayer(); ++layer) {
        for (int frame = cells.FirstFrame(); frame <= cells.LastFrame(); ++frame)
            WriteCellValue(score, cells.Column(layer), frame, parameter, entry);
    }
}

void AdvanceSelection(ScoreWindow& window, ScoreSelection cells)
{
    const ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const int count = cells.FrameCount();
    // Both ends move by the length, so the direction stays: anchor 6 and end 4 become 9 and 7.
    // That needs a sheet of at least 10 frames; with 9 the selection stays put.
    cells.AnchorFrame += count;
    cells.EndFrame += count;
    if (cells.LastFrame() >= sheet.Score.Header.FrameCount)
        return;
    window.SetSelection(cells);
    if (cells.LastFrame() >= sheet.View.FirstFrame + window.CountVisibleFrames())
        window.ScrollFrames(count);
}

} // namespace

void WriteCellValue(ScoreData& score, const ScoreColumn& column, int frame,
                    const Parameter& parameter, ValueOrKey entry)
{
    std::visit([&](auto either) { Write(score, column, frame, either, entry); }, parameter);
}

std::optional<double> ReadCellValue(const ScoreData& score, const ScoreColumn& column, int frame,
                                    const Parameter& parameter)
{
    if (const auto* variable = std::get_if<EffectVariable>(&parameter)) {
        if (!column.IsEffect() || !Accepts(score, column, frame, *variable))
            return std::nullopt;
        return cmGetEffectValue(score, column, frame, variable->Number)->Value;
    }
    const ParameterID id = std::get<ParameterID>(parameter);
    if (column.IsEffect() || !Accepts(score, column, frame, id))
        return std::nullopt;
    return id == ParameterID::Cel
               ? CelAt(score, column, frame)
               : GetParameter(score, ObjectOf(score, column, id), frame, id).Value;
}

Parameter cmGetCurrentParameter(const ScoreWindow& window)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreColumn column = cmGetScoreWndInfo(window).View.Selection.AnchorColumn();
    if (column.IsEffect())
        return ShownVariableOf(score, column);
    // A Lower or Upper column shares its layer's shown parameter, so unless that is Cel, Accepts
    // finds nothing to edit there.
    return column.IsCamera() ? score.Camera.ShownParameter
                             : score.Layers[column.Layer].ShownParameter;
}

std::optional<SelectedValue> cmGetSelectedValue(const ScoreWindow& window)
{
    if (!cmIsParameterEditable(window))
        return std::nullopt;
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreSelection& selection = cmGetScoreWndInfo(window).View.Selection;
    const ScoreColumn column = selection.AnchorColumn();
    const int frame = selection.AnchorFrame;
    const Parameter parameter = cmGetCurrentParameter(window);

    SelectedValue shown = {0, cmGetParameterClass(parameter)};
    if (const auto* variable = std::get_if<EffectVariable>(&parameter)) {
        shown.Value = cmGetEffectValue(score, column, frame, variable->Number)->Value;
    } else {
        const ParameterID id = cmNormalizeParameterID(std::get<ParameterID>(parameter));
        shown.Value = id == ParameterID::Cel
                          ? CelAt(score, column, frame)
                          : GetParameter(score, ObjectOf(score, column, id), frame, id).Value;
    }
    // A cel or mask number of 0 stands for a cleared cell and is shown as nothing, not as 0.
    if (shown.Class == ParameterClass::Integer && std::trunc(shown.Value) == 0)
        return std::nullopt;
    return shown;
}

bool cmIsParameterEditable(const ScoreWindow& window)
{
    const ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const ScoreColumn column = sheet.View.Selection.AnchorColumn();
    const int frame = sheet.View.Selection.AnchorFrame;
    const Parameter parameter = cmGetCurrentParameter(window);
    if (const auto* variable = std::get_if<EffectVariable>(&parameter))
        return Accepts(sheet.Score, column, frame, *variable);
    return Accepts(sheet.Score, column, frame,
                   cmNormalizeParameterID(std::get<ParameterID>(parameter)));
}

bool cmSetSelectionValue(ScoreWindow& window, const ScoreSelection& cells,
                         std::span<const Parameter> parameters, ValueOrKey entry, Advance advance)
{
    // One such number among the parameters refuses the flag for all of them. This is not treated
    // as a failure, so the result is true.
    if (std::holds_alternative<KeyFlag>(entry) &&
        std::ranges::count(parameters, ParameterClass::Integer, cmGetParameterClass) != 0) {
        mvMessageBeep();
        return true;
    }
    const auto change = [&](ScoreData& draft) {
        for (const Parameter& parameter : parameters)
            Write(draft, cells, parameter, entry);
        return true;
    };
    if (!ChangeScore(cmGetScoreWndInfo(window).Score, "cmSetSelectionValue", change))
        return false;
    if (advance == Advance::Yes)
        AdvanceSelection(window, cells);
    return true;
}

} // namespace movra
