// The curves between keyframes: plain arithmetic, which knows nothing of the X-sheet.
#pragma once

#include "core/inbetween/settings.h"

#include <span>
#include <vector>

namespace movra {

struct CurvePoint {
    double X = 0;
    double Y = 0;
};

/// The cubic from 0 at t = 0 to 1 at t = 1 with the given slopes at its ends.
double cmEaseCurve(double startSlope, double endSlope, double t);

/// The steps + 1 values from `start` to `end` on the mode's easing curve; on a straight line for
/// a mode that has none.
std::vector<double> cmEaseInbetween(const InbetweenInfo& info, double start, double end, int steps);

/// The same on a speed graph.
std::vector<double> cmGraphInbetween(const SpeedGraph& graph, double start, double end, int steps);

/// The same on whichever of the two the mode chooses.
std::vector<double> InbetweenValues(const InbetweenInfo& info, double start, double end, int steps);

/// The point at t of the Bezier curve of 2 to 4 control points.
CurvePoint cmBezierPoint(double t, std::span<const CurvePoint> controls);
MvPoint cmBezierPointInt(double t, std::span<const MvPoint> controls);

/// Four neighbouring keys; the curve of the interval runs from the second to the third.
using SplineWindow = std::array<CurvePoint, 4>;

/// Fill `out` with the points of an interval after its start: evenly spaced in the curve's
/// parameter or, where X is the frame, one for each whole frame.
void cmSampleSplineSegment(const SplineWindow& window, std::span<CurvePoint> out);
void cmSampleSplineByFrame(const SplineWindow& window, std::span<CurvePoint> out);

enum class SplineSampling { ByFrame, ByStep };

/// A smooth curve through two or more keys: the first key, then steps[i] points for each interval.
std::vector<CurvePoint> cmSplineThroughKeys(std::span<const CurvePoint> keys,
                                            std::span<const int> steps, SplineSampling sampling);

} // namespace movra
