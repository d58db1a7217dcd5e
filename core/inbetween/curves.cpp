/*
 * Computes the values between keys with three kinds of curve: an easing cubic with chosen slopes
 * at its ends, a Bezier curve shaped by the points of a speed graph, and a spline through
 * neighbouring keys. InbetweenValues picks one of the first two by the mode, while a caller that
 * wants the spline has to call cmSplineThroughKeys itself. Results include both ends, so n steps
 * give n + 1 values. Nothing is kept between calls.
 */
#include "core/inbetween/curves.h"

#include <algorithm>

namespace movra {
namespace {

constexpr double kSlopePerStrength = 0.02;
constexpr int kGraphSamplesPerStep = 10;
constexpr int kSplineSamplesPerFrame = 1000;

// Slopes of 1 and 1 make cmEaseCurve a straight line, and the modes bend away from that. A
// strength of 10, if within the limit, bends by 0.2: Accelerate then starts at slope 0.8 and ends
// at 1.2, and AToD has 0.8 at both ends.
std::pair<double, double> EaseSlopes(const InbetweenInfo& info)
{
    const auto bend = [](int strength) {
        return kSlopePerStrength * std::clamp(strength, -kMaxEaseStrength, kMaxEaseStrength);
    };
    switch (info.Mode) {
    case InbetweenMode::Accelerate:
        return {1 - bend(info.AccelerateParam), 1 + bend(info.AccelerateParam)};
    case InbetweenMode::Decelerate:
        return {1 + bend(info.DecelerateParam), 1 - bend(info.DecelerateParam)};
    case InbetweenMode::AToD:
        return {1 - bend(info.AToDParam), 1 - bend(info.AToDParam)};
    case InbetweenMode::DToA:
        return {1 + bend(info.DToAParam), 1 + bend(info.DToAParam)};
    default:
        return {1, 1};
    }
}

// The cubic that passes the four points at u = -1, 0, 1 and 2.
CurvePoint SplinePoint(const SplineWindow& window, double u)
{
    // Each weight is 1 at its own point and 0 at the other three, so the curve meets the points
    // exactly. Halfway, at u = 0.5, they are -1/16, 9/16, 9/16 and -1/16; the negative ones let
    // the curve overshoot its keys.
    const double weights[] = {-u * (u - 1) * (u - 2) / 6, (u + 1) * (u - 1) * (u - 2) / 2,
                              -(u + 1) * u * (u - 2) / 2, (u + 1) * u * (u - 1) / 6};
    CurvePoint point;
    for (size_t i = 0; i < window.size(); ++i) {
        point.X += weights[i] * window[i].X;
        point.Y += weights[i] * window[i].Y;
    }
    return point;
}

} // namespace

double cmEaseCurve(double startSlope, double endSlope, double t)
{
    return (3 - 2 * t) * t * t + startSlope * t * (t - 1) * (t - 1) + endSlope * t * t * (t - 1);
}

std::vector<double> cmEaseInbetween(const InbetweenInfo& info, double start, double end, int steps)
{
    const auto [startSlope, endSlope] = EaseSlopes(info);
    // Filled with `end` beforehand, because the loop stops short of the last value: that one is
    // then exact, whatever rounding has gathered in t.
    std::vector<double> values(steps + 1, end);
    double t = 0;
    for (int i = 0; i < steps; ++i, t += 1.0 / steps)
        values[i] = start + (end - start) * cmEaseCurve(startSlope, endSlope, t);
    return values;
}

std::vector<double> cmGraphInbetween(const SpeedGraph& graph, double start, double end, int steps)
{
    // X in steps and Y from the start. Only the free points are read.
    const double rise = end - start;
    // With an invalid graph only the two ends remain, which gives a straight line.
    std::vector<CurvePoint> controls = {{0, 0}};
    for (int i = 1; graph.IsValid() && i < graph.GraphPointCount - 1; ++i) {
        const MvPoint point = graph.GraphPoints[i];
        // Y of the graph counts downwards: a point at kGraphMaxY adds nothing to the start value,
        // and one at 0 adds the full rise.
        controls.push_back({point.X * (1.0 / kGraphMaxX) * steps,
                            (kGraphMaxY - point.Y) * (1.0 / kGraphMaxY) * rise});
    }
    controls.push_back({double(steps), rise});

    // Each step takes the first sample that has reached it; time never runs backwards.
    std::vector<double> values(steps + 1, end);
    const int sampleCount = kGraphSamplesPerStep * steps;
    double reached = 0;
    for (int i = 0, step = 0; i < sampleCount && step < steps; ++i) {
        const CurvePoint sample = cmBezierPoint(double(i) / sampleCount, controls);
        reached = std::max(reached, sample.X);
        // Overwritten by each sample until the step is reached. On a straight line over 4 steps
        // there are 40 samples, and step 1 settles at sample 10, where X is 1.
        values[step] = start + sample.Y;
        if (reached >= step)
            ++step;
    }
    return values;
}

std::vector<double> InbetweenValues(const InbetweenInfo& info, double start, double end, int steps)
{
    return info.Mode == InbetweenMode::Graph ? cmGraphInbetween(info, start, end, steps)
                                             : cmEaseInbetween(info, start, end, steps);
}

CurvePoint cmBezierPoint(double t, std::span<const CurvePoint> controls)
{
    // Repeated interpolation between neighbours, one point fewer each round, until one is left.
    // Controls after the fourth are ignored, and without any the result is the origin.
    std::array<CurvePoint, 4> points;
    size_t count = std::min(controls.size(), points.size());
    std::copy_n(controls.begin(), count, points.begin());
    for (; count > 1; --count) {
        for (size_t i = 0; i + 1 < count; ++i)
            points[i] = {(1 - t) * points[i].X + t * points[i + 1].X,
                         (1 - t) * points[i].Y + t * points[i + 1].Y};
    }
    return points[0];
}

MvPoint cmBezierPointInt(double t, std::span<const MvPoint> controls)
{
    // Only the finished point is converted to integers, so the rounds of interpolation lose
    // nothing.
    std::vector<CurvePoint> exact;
    for (const MvPoint& control : controls)
        exact.push_back({double(control.X), double(control.Y)});
    const CurvePoint point = cmBezierPoint(t, exact);
    return {mvDouble2Int(point.X), mvDouble2Int(point.Y)};
}

void cmSampleSplineSegment(const SplineWindow& window, std::span<CurvePoint> out)
{
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = SplinePoint(window, double(i + 1) / double(out.size()));
}

void cmSampleSplineByFrame(const SplineWindow& window, std::span<CurvePoint> out)
{
    // A frame takes the last sample before the curve reaches it, and the last frame is the key.
    // Between keys at very unequal distances the curve can rush past frames, or not get to them.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {window[1].X + double(i + 1), window[2].Y};

    const size_t sampleCount = kSplineSamplesPerFrame * out.size();
    double before = window[1].Y;
    // A sample fills at most one slot. Slots that the curve does not get to keep the value of the
    // key at the end, set above.
    for (size_t sample = 1, slot = 0; sample <= sampleCount && slot + 1 < out.size(); ++sample) {
        const CurvePoint point = SplinePoint(window, double(sample) / double(sampleCount));
        if (point.X >= out[slot].X)
            out[slot++].Y = before;
        before = point.Y;
    }
}

std::vector<CurvePoint> cmSplineThroughKeys(std::span<const CurvePoint> keys,
                                            std::span<const int> steps, SplineSampling sampling)
{
    const size_t last = keys.size() - 1;
    std::vector<CurvePoint> points = {keys[0]};
    for (size_t i = 0; i < last; ++i) {
        // At either end of the curve the missing neighbour is replaced by the end key itself: the
        // first window is keys 0, 0, 1, 2.
        const SplineWindow window = {keys[i == 0 ? 0 : i - 1], keys[i], keys[i + 1],
                                     keys[std::min(i + 2, last)]};
        points.resize(points.size() + steps[i]);
        // Taken only after the resize, which may move the points in memory.
        const auto interval = std::span(points).last(steps[i]);
        if (sampling == SplineSampling::ByStep) {
            cmSampleSplineSegment(window, interval);
        } else {
            cmSampleSplineByFrame(window, interval);
            points.back().Y = keys[i + 1].Y; // Also when the interval has no step.
        }
    }
    return points;
}

} // namespace movra
