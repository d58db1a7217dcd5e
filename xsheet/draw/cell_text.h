// What one cell of the X-sheet shows: its text, whether it is empty, and its keyframe mark.
#pragma once

#include "core/score/columns.h"
#include "core/score/parameter_id.h"

#include <string>

namespace movra {

/// How a value's keyframe flag is drawn.
enum class MarkKind { None, Inbetween, Continuous, Noncontinuous, FirstKey, LastKey };

/// A continuous or noncontinuous key becomes the first or last key at the ends of the sheet.
MarkKind cmAdjustKeyframeMark(KeyFlag key, int frame, int frameCount);

struct CellShow {
    bool IsEmpty = false; ///< Shown white.
    MarkKind Mark = MarkKind::None;
    std::string Text;
};

/// What a cell of a column that exists shows at a frame of the sheet.
CellShow ShowCell(const ScoreData& score, const ScoreColumn& column, int frame);

/// A value as a cell shows it: "-" when it repeats the frame before and `compare` is set, else
/// whole or with two decimals in the sheet's unit.
std::string cmFormatCellValue(int frame, double value, double previous, bool compare,
                              const ScoreSettings& sheet, bool isLength, bool asInteger);

/// The name of what a column shows, as its parameter cell reads.
std::string cmParameterName(const ScoreData& score, const ScoreColumn& column);

} // namespace movra
