// Spacing the points of a path by the distance travelled along it.
#pragma once

#include "core/inbetween/curves.h"

namespace movra {

double cmPolylineLength(std::span<const CurvePoint> points);

/// A length to the nearest thousandth, which is how lengths are compared.
double cmRoundLength(double length);

/// Moves the points of a path along it, so that the distance travelled follows the mode's curve.
/// `steps` are the points of each key interval, as given to cmSplineThroughKeys. Nothing when the
/// spline of the distances would lead to before the start of the path.
std::optional<std::vector<CurvePoint>> cmPathInbetween(const InbetweenInfo& info,
                                                       std::span<const CurvePoint> path,
                                                       std::span<const int> steps);

} // namespace movra
