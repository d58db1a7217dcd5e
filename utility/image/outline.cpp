/*
 * Turns the ink of an image into closed polylines in a big-endian block. mvImageToVector scans for
 * top edges of ink not yet passed, TraceBorder follows the border from there, Simplify thins its
 * corners and Append writes the result behind the header. The scan and the tracer share
 * `isTraced`, so no border is taken twice. Holes get borders of their own, found from the ink
 * below them.
 */
#include "utility/image/outline.h"

#include "utility/bytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace movra;

namespace {

using Polyline = std::vector<MvPoint>;

// The header's 16-bit count of polylines lies here; Append raises it with each one it writes.
constexpr size_t kCountOffset = 4;
constexpr size_t kHeaderSize = 32;
constexpr size_t kLargestCount = UINT16_MAX;
constexpr double kTolerance = 1.0;

// Borders run between pixels, from corner to corner, with the ink on their right.
enum Heading { East, South, West, North };
constexpr MvPoint kStep[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// Both tables are indexed by Heading, with y growing downwards. These offsets are from the corner
// reached: going east the pixel is the corner's own, going south it is the one to its left.
constexpr MvPoint kPixelAheadRight[] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};

bool IsInk(const LockedImage& image, int x, int y)
{
    // Alpha is ignored, so any colour but white is ink, even a transparent one. Outside reads as
    // white, which closes borders at the image's edge.
    return (mvImageGetPixel(image.Get(), x, y) & ~MV_PIXEL_ALPHA) != MV_PIXEL_EMPTY;
}

// Follows a border from the top edge of a pixel all the way round, and marks the top edges passed.
Polyline TraceBorder(const LockedImage& image, MvPoint start, std::vector<bool>& isTraced)
{
    Polyline corners = {start};
    MvPoint at = start;
    int heading = East;
    do {
        // Only a step east runs along the top edge of a pixel, the kind of edge the scan starts
        // from.
        if (heading == East)
            isTraced[size_t(at.Y) * image.Width() + at.X] = true;
        at = {at.X + kStep[heading].X, at.Y + kStep[heading].Y};

        const auto leadsAlongInk = [&](int way) {
            return IsInk(image, at.X + kPixelAheadRight[way].X, at.Y + kPixelAheadRight[way].Y);
        };
        const int left = (heading + 3) % 4;
        // Left is tried first, so pixels that touch only at a corner share one border. If neither
        // left nor straight on follows ink, the border turns right round the current pixel.
        const int next = leadsAlongInk(left)      ? left
                         : leadsAlongInk(heading) ? heading
                                                  : (heading + 1) % 4;
        // Only turns are stored, and the last turn stores the start again: a single pixel at (0,
        // 0) gives (0, 0), (1, 0), (1, 1), (0, 1), (0, 0).
        if (next != heading)
            corners.push_back(at);
        heading = next;
    } while (at.X != start.X || at.Y != start.Y || heading != East);
    return corners;
}

double DistanceFromLine(MvPoint point, MvPoint a, MvPoint b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length = std::hypot(dx, dy);
    // A closed border begins and ends at the same point, so its first stretch has no direction and
    // the plain distance is used.
    if (length == 0)
        return std::hypot(point.X - a.X, point.Y - a.Y);
    return std::abs(dx * (point.Y - a.Y) - dy * (point.X - a.X)) / length;
}

// Douglas-Peucker: a stretch is split at its farthest corner until every corner is near enough.
Polyline Simplify(const Polyline& corners)
{
    Polyline kept = {corners.front()};
    size_t first = 0;
    // `ends` is a stack with the nearest end on top, which takes the place of recursion. The
    // single pixel's border splits at (1, 1), 1.41 from the start, and is kept as (0, 0), (1, 1),
    // (0, 0).
    for (std::vector<size_t> ends = {corners.size() - 1}; !ends.empty();) {
        size_t farthest = first;
        double greatest = kTolerance;
        for (size_t i = first + 1; i < ends.back(); ++i) {
            const double distance =
                DistanceFromLine(corners[i], corners[first], corners[ends.back()]);
            if (distance > greatest) {
                farthest = i;
                greatest = distance;
            }
        }
        if (farthest != first) {
            ends.push_back(farthest);
        } else {
            first = ends.back();
            ends.pop_back();
            kept.push_back(corners[first]);
        }
    }
    return kept;
}

// A polyline with too many points for its count goes in as several; beyond the last count, none.
void Append(Bytes& outline, const Polyline& points)
{
    // Pieces overlap by one point so that the line stays joined: 70000 points become 65535 and
    // 4466.
    for (size_t first = 0; first + 1 < points.size(); first += kLargestCount - 1) {
        const auto lineCount = LoadBigEndian<uint16_t>(&outline[kCountOffset]);
        if (lineCount == kLargestCount)
            return;
        StoreBigEndian<uint16_t>(&outline[kCountOffset], lineCount + 1);

        const size_t count = std::min(points.size() - first, kLargestCount);
        AppendBigEndian<uint16_t>(outline, count);
        for (const MvPoint& point : std::span(points).subspan(first, count)) {
            // Corners may equal the width or height, and 65535, the longest side, still fits in 16
            // bits.
            AppendBigEndian<uint16_t>(outline, point.X);
            AppendBigEndian<uint16_t>(outline, point.Y);
        }
    }
}

} // namespace

MemHandle mvImageToVector(MemHandle image, int* err)
{
    const LockedImage drawing(image);
    if (!drawing || drawing.BytesPerPixel() == 0)
        return Fail(err, MVERR_INVALID_HANDLE);

    return Guarded(err, [&] {
        Bytes outline(kHeaderSize);
        std::vector<bool> isTraced(size_t(drawing.Width()) * drawing.Height());
        for (int y = 0; y < drawing.Height(); ++y) {
            for (int x = 0; x < drawing.Width(); ++x) {
                if (IsInk(drawing, x, y) && !IsInk(drawing, x, y - 1) &&
                    !isTraced[size_t(y) * drawing.Width() + x])
                    Append(outline, Simplify(TraceBorder(drawing, {x, y}, isTraced)));
            }
        }
        // An image without ink gives the bare header with a count of 0, not an error.
        return CopyToHandle(outline, err).Release();
    });
}
