/*
 * Spaces the points of a polyline anew by the distance travelled. DistancesOf decides how far
 * along the path each point is to lie; a Walk then takes the segments in order and places a point
 * wherever the next distance is reached. The number of points stays the same, and so do the first
 * and the last point.
 */
#include "core/inbetween/path.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

double Distance(CurvePoint a, CurvePoint b)
{
    return std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
}

// How far along the path each point is to lie.
std::vector<double> DistancesOf(const InbetweenInfo& info, std::span<const CurvePoint> path,
                                std::span<const int> steps)
{
    // One curve covers the whole path here, so the keys in between do not slow or hasten the
    // movement.
    if (info.Mode != InbetweenMode::Spline)
        return InbetweenValues(info, 0, cmPolylineLength(path), int(path.size()) - 1);

    std::vector<CurvePoint> knots = {{0, 0}};
    size_t start = 0;
    for (const int count : steps) {
        // One point more than the steps, because the interval starts at the last point of the one
        // before. Steps of 4 and 2 over lengths of 30 and 10 give the knots (0, 0), (4, 30) and
        // (6, 40).
        const double length = cmPolylineLength(path.subspan(start, count + 1));
        start += count;
        knots.push_back({double(start), knots.back().Y + length});
    }
    std::vector<double> distances;
    for (const CurvePoint& point : cmSplineThroughKeys(knots, steps, SplineSampling::ByFrame))
        distances.push_back(point.Y);
    return distances;
}

// A walk along a path that leaves a point at each of the distances.
class Walk {
public:
    Walk(CurvePoint start, std::vector<double> distances) : distances_(std::move(distances))
    {
        Place(start);
    }

    // A step that leads nowhere, or backwards, ends the walk.
    bool IsOver() const { return points_.size() == distances_.size() || remaining_ <= 0; }

    void cmResamplePolyline(CurvePoint from, CurvePoint to)
    {
        // A segment can take several points or none. With points due every 4, a segment of length
        // 10 takes two, at 4 and 8, and leaves 2 to go in the next.
        while (!IsOver()) {
            const double length = Distance(from, to);
            // Compared as rounded lengths, so that a tiny error does not push a point that belongs
            // on a corner into the next segment.
            if (cmRoundLength(remaining_) == cmRoundLength(length)) {
                Place(to);
                return;
            }
            if (remaining_ > length) {
                remaining_ -= length;
                return;
            }
            const double share = remaining_ / length;
            from = {from.X + share * (to.X - from.X), from.Y + share * (to.Y - from.Y)};
            Place(from);
        }
    }

    // The points that were not reached, and the last in any case, lie at the end of the path.
    std::vector<CurvePoint> Finish(CurvePoint end)
    {
        points_.resize(distances_.size(), end);
        points_.back() = end;
        return std::move(points_);
    }

private:
    void Place(CurvePoint point)
    {
        points_.push_back(point);
        if (const size_t next = points_.size(); next < distances_.size())
            remaining_ = distances_[next] - distances_[next - 1];
    }

    std::vector<double> distances_;
    std::vector<CurvePoint> points_;
    double remaining_ = 0;
};

} // namespace

double cmPolylineLength(std::span<const CurvePoint> points)
{
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    return length;
}

double cmRoundLength(double length)
{
    // 1.2346 becomes 1235.1, is cut to 1235 and gives 1.235.
    return std::trunc((length + 0.0005) * 1000) * 0.001;
}

std::optional<std::vector<CurvePoint>> cmPathInbetween(const InbetweenInfo& info,
                                                       std::span<const CurvePoint> path,
                                                       std::span<const int> steps)
{
    std::vector<double> distances = DistancesOf(info, path, steps);
    // Only a drop below zero is refused. Distances that merely step back end the walk early, and
    // Finish puts the remaining points at the end.
    if (info.Mode == InbetweenMode::Spline && std::ranges::min(distances) < 0)
        return std::nullopt;

    Walk walk(path.front(), std::move(distances));
    for (size_t i = 1; i < path.size(); ++i)
        walk.cmResamplePolyline(path[i - 1], path[i]);
    return walk.Finish(path.back());
}

} // namespace movra
