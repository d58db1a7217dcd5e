// Frames and values as the user reads and types them.
#pragma once

#include "core/score/header.h"
#include "core/values/parameters.h"

#include <string_view>

namespace movra {

/// A frame, counted from 0, in the sheet's display mode: "1+6" or "31".
std::string cmFrameToText(int frame, const ScoreSettings& sheet);

/// The frame that such a text means, which need not lie in the sheet; nothing when a mode of two
/// numbers is not given two.
std::optional<int> cmTextToFrame(std::string_view text, const ScoreSettings& sheet);

enum class Conversion { PixelsToUnit, UnitToPixels };

/// A length, at a resolution in dots per inch.
double cmConvertUnit(double length, int resolution, LengthUnit unit, Conversion conversion);

/// The unit's name as the sheet shows it: "pixel", "mm" or "inch".
const char* UnitName(LengthUnit unit);

/// A stored value as an edit box shows it: whole, or with two decimals in the sheet's unit.
std::string ValueToText(double value, ParameterClass kind, const ScoreSettings& sheet);

} // namespace movra
