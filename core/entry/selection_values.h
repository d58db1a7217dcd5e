// Reading and writing the values of selected cells.
#pragma once

#include "core/edit/score_window.h"
#include "core/values/parameters.h"

#include <span>

namespace movra {

/// What the selected column shows; its id is not normalised.
Parameter cmGetCurrentParameter(const ScoreWindow& window);

struct SelectedValue {
    double Value;
    ParameterClass Class;
};

/// That parameter's value in the anchor cell; nothing where the cell has none to show.
std::optional<SelectedValue> cmGetSelectedValue(const ScoreWindow& window);

/// Whether the anchor cell can take a value of that parameter.
bool cmIsParameterEditable(const ScoreWindow& window);

/// Whether the selection then moves on to the frames that follow it, if the sheet has as many.
enum class Advance { No, Yes };

/// Writes into one cell of a sheet as cmSetSelectionValue does, for an edit that is made in a copy.
void WriteCellValue(ScoreData& score, const ScoreColumn& column, int frame,
                    const Parameter& parameter, ValueOrKey entry);

/// The value of a normalised parameter that a cell shows; nothing where it can take none.
std::optional<double> ReadCellValue(const ScoreData& score, const ScoreColumn& column, int frame,
                                    const Parameter& parameter);

/// Writes a value or a flag of normalised parameters into some cells, without a refresh or a
/// snapshot. A failure changes nothing and leaves the pending error.
///
/// A cel number or a mask number of 0 clears its whole cell, and a cell that has none takes no
/// values of its own. Neither number has keyframes: a flag for one beeps.
bool cmSetSelectionValue(ScoreWindow& window, const ScoreSelection& cells,
                         std::span<const Parameter> parameters, ValueOrKey entry, Advance advance);

} // namespace movra
