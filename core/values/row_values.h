// Reading and writing an animatable value by its normalised id. An id that the row does not have
// reads as 0 with no key, and is not written. The cel number is a plain field of its row.
#pragma once

#include "core/score/columns.h"
#include "core/values/parameters.h"

namespace movra {

/// Degrees to radians, with the rounded pi that stored scenes were laid out with.
inline constexpr double kRadiansPerDegree = 0.01745328888888889;

double cmGetTapValue(ParameterID id, const TapFrame& row);
double cmGetCameraValue(ParameterID id, const CameraFrame& row);
double cmGetLayerValue(ParameterID id, const LayerCell& row);

KeyFlag cmGetTapKeyFlag(ParameterID id, const TapFrame& row);
KeyFlag cmGetCameraKeyFlag(ParameterID id, const CameraFrame& row);
KeyFlag cmGetLayerKeyFlag(ParameterID id, const LayerCell& row);

/// With the preference IsCorrectionPosition, a new centre also moves the position so that the
/// picture stays where it is.
void cmSetTapValue(ParameterID id, TapFrame& row, ValueOrKey entry);
void cmSetCameraValue(ParameterID id, CameraFrame& row, ValueOrKey entry);
void cmSetLayerValue(ParameterID id, LayerCell& row, ValueOrKey entry);

/// The same in a sheet. The object is a pegbar or a layer, as the id says; the camera needs none.
KeyedValue GetParameter(const ScoreData& score, int object, int frame, ParameterID id);
void SetParameter(ScoreData& score, int object, int frame, ParameterID id, ValueOrKey entry);

/// The object whose parameter a column means by an id: its owner, or its owner's pegbar.
int ObjectOf(const ScoreData& score, const ScoreColumn& column, ParameterID id);

/// Writes a pegbar parameter over the pegbars and the frames between two of each, in either order.
void cmSetTapRangeValue(ScoreData& score, int tapA, int tapB, int frameA, int frameB,
                        ParameterID id, ValueOrKey entry);

} // namespace movra
