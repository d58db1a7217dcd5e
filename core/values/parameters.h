// What is known of each parameter: where it lives, what it is called, and what it may be.
#pragma once

#include "core/score/parameter_id.h"
#include "core/score/rows.h"

#include <optional>

namespace movra {

/// Whose row holds a parameter.
enum class Level {
    Tap,
    Camera,
    Layer,
    LayerTap, ///< The layer's pegbar, under the numbers that a layer column uses.
};

struct ParameterInfo {
    ParameterID Id;
    Level Row;
    Field What;
    const char* Name;
};

/// Null for what is no parameter.
const ParameterInfo* FindParameter(ParameterID id);
const ParameterInfo* FindParameter(Level level, Field field);

bool IsOfLevel(ParameterID id, Level level);

/// The id under which a parameter is stored; None for what is no parameter.
ParameterID cmNormalizeParameterID(ParameterID id);

/// The X and Y of a position, a scale or a centre.
struct ParameterPair {
    ParameterID X;
    ParameterID Y;
    bool IsScale;
};

/// The pair that a parameter is one half of, if any.
std::optional<ParameterPair> FindPair(ParameterID id);

enum class ParameterClass {
    Plain,
    Integer, ///< A cel number.
    Length,  ///< Stored in pixels, and shown in the sheet's unit.
};

ParameterClass cmGetParameterClass(const Parameter& parameter);

struct ValueRange {
    double Minimum;
    double Maximum;
};

inline constexpr ValueRange kLengthRange = {-50000, 50000};
inline constexpr ValueRange kCelRange = {0, 6000};

/// The range of an id of that level; nothing for any other id.
std::optional<ValueRange> cmGetTapRange(ParameterID id);
std::optional<ValueRange> cmGetCameraRange(ParameterID id);
std::optional<ValueRange> cmGetLayerRange(ParameterID id);

/// The range of a normalised id, or of a registered plug-in's variable.
std::optional<ValueRange> RangeOf(const Parameter& parameter);

/// Moves a value that is outside a range to its nearer end, and answers whether it was inside.
bool cmClampValue(double& value, ValueRange range);

/// The same with a parameter's range; false, with the value untouched, when it has none.
bool cmCheckParameterRange(double& value, const Parameter& parameter);

} // namespace movra
