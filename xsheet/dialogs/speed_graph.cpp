/*
 * Draws an editable speed graph and the frame spacing that follows from it. Both widgets hold a
 * reference to the same graph: the view changes its points in place with the mouse and reports
 * through a callback, and the strip computes the spacing anew at each paint. The graph must
 * outlive both and hold at least its two end points, which the mouse cannot move; up to two points
 * between them bend the curve.
 */
#include "xsheet/dialogs/speed_graph.h"

#include "core/inbetween/curves.h"
#include "utility/geometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace movra {
namespace {

constexpr int kGraphWidth = kGraphMaxX + 1;
constexpr int kGraphHeight = kGraphMaxY + 1;
constexpr int kStripHeight = 20;
constexpr int kFrames = 50;
constexpr int kHandle = 4;

std::span<const MvPoint> PointsOf(const SpeedGraph& graph)
{
    // Entries past GraphPointCount are not part of the curve.
    return std::span(graph.GraphPoints).first(graph.GraphPointCount);
}

bool IsOnHandle(MvPoint point, QPoint at)
{
    // A hit is up to 2 pixels off in each direction, so a handle catches a square of 5 by 5.
    return std::abs(at.x() - point.X) <= kHandle / 2 && std::abs(at.y() - point.Y) <= kHandle / 2;
}

QPoint ToGraph(QPoint point)
{
    // Takes off the one-pixel frame that paintEvent adds, and holds a drag that leaves the widget
    // at the edge of the graph.
    return {std::clamp(point.x() - 1, 0, kGraphMaxX), std::clamp(point.y() - 1, 0, kGraphMaxY)};
}

} // namespace

std::array<int, kFrames> SpacingOf(const SpeedGraph& graph)
{
    constexpr double kLastFrame = kFrames - 1;
    constexpr double kPath = 256;
    std::vector<CurvePoint> controls;
    // Across goes to frames 0 to 49 and height to 0 to 256. Y is flipped because it grows
    // downwards on the screen: a point at Y 0 is the end of the path.
    for (MvPoint point : PointsOf(graph))
        controls.push_back({point.X * (1.0 / kGraphMaxX) * kLastFrame,
                            (kGraphMaxY - point.Y) * (1.0 / kGraphMaxY) * kPath});
    // The ends are set exactly, so neither rounding nor their stored position can shift the start
    // or the end of the move.
    controls.front() = {0, 0};
    controls.back() = {kLastFrame, kPath};

    constexpr int kSamples = 490;
    std::array<int, kFrames> places = {};
    int frame = 0;
    double lastX = 0;
    // Walks along the curve and gives each frame the height of the first sample that reaches it.
    // On a straight graph X is i / 10, so frame 1 is reached near i = 10, at a height of about
    // 5.2.
    for (int i = 0; i < kSamples && frame < kFrames; ++i) {
        CurvePoint sample = cmBezierPoint(double(i) / kSamples, controls);
        // The curve may bend back on itself, but time may not, so X never falls below that of the
        // sample before.
        sample.X = std::clamp(sample.X, lastX, kLastFrame);
        lastX = sample.X;
        places[frame] = mvDouble2Short(sample.Y);
        if (sample.X >= frame)
            ++frame;
    }
    // The samples stop short of the end of the curve, so the frames not yet reached are put at the
    // end of the path.
    for (; frame < kFrames; ++frame)
        places[frame] = int(kPath);
    return places;
}

SpeedGraphView::SpeedGraphView(SpeedGraph& graph, std::function<void()> edited)
    : graph_(graph), edited_(std::move(edited))
{
    setObjectName("graphView");
    setFixedSize(kGraphWidth + 2, kGraphHeight + 2);
    setCursor(Qt::CrossCursor);
}

void SpeedGraphView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kGraphWidth + 1, kGraphHeight + 1);
    // From here on graph coordinates can be used as they are, inside the frame.
    painter.translate(1, 1);
    painter.fillRect(0, 0, kGraphWidth, kGraphHeight, Qt::white);
    painter.setPen(QColor(0x18, 0xB5, 0x10));
    for (int x : {63, 127, 191})
        painter.drawLine(x, 0, x, kGraphMaxY);
    for (int y : {31, 63, 95})
        painter.drawLine(0, y, kGraphMaxX, y);

    const std::span<const MvPoint> points = PointsOf(graph_);
    const auto at = [](MvPoint point) { return QPoint(point.X, point.Y); };
    if (points.size() == 2) {
        painter.setPen(Qt::black);
        painter.drawLine(at(points[0]), at(points[1]));
    } else {
        // The red lines join each end to the point next to it and show the direction in which the
        // curve leaves and arrives.
        painter.setPen(Qt::red);
        painter.drawLine(at(points[0]), at(points[1]));
        painter.drawLine(at(points[points.size() - 2]), at(points.back()));
        painter.setPen(Qt::black);
        QPoint last = at(points[0]);
        for (int i = 1; i <= 40; ++i) {
            MvPoint next = cmBezierPointInt(i * 0.025, points);
            // Keeps the drawn curve from running backwards, as SpacingOf does with its samples.
            next.X = std::clamp(next.X, std::max<int>(last.x(), points[0].X), points.back().X);
            painter.drawLine(last, at(next));
            last = at(next);
        }
    }
    for (MvPoint point : points) {
        QRect handle(point.X - kHandle / 2, point.Y - kHandle / 2, kHandle, kHandle);
        painter.fillRect(handle.intersected(QRect(0, 0, kGraphWidth, kGraphHeight)), Qt::black);
    }
}

void SpeedGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = ToGraph(event->position().toPoint());
    dragged_ = -1;
    // Where handles overlap, the later point is taken.
    for (int i = 0; i < graph_.GraphPointCount; ++i) {
        if (IsOnHandle(graph_.GraphPoints[i], at))
            dragged_ = i;
    }
    const int last = graph_.GraphPointCount - 1;
    if (dragged_ == 0 || dragged_ == last) {
        dragged_ = -1;
        return;
    }
    if (dragged_ < 0) {
        if (graph_.GraphPointCount == 4)
            return;
        // A new point goes in just before the end point, wherever it lies: with two points it
        // becomes number 1 and the end moves to 2.
        graph_.GraphPoints[last + 1] = graph_.GraphPoints[last];
        graph_.GraphPoints[last] = {at.x(), at.y()};
        ++graph_.GraphPointCount;
        dragged_ = last;
    }
    edited_();
}

void SpeedGraphView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragged_ < 0)
        return;
    const QPoint at = ToGraph(event->position().toPoint());
    graph_.GraphPoints[dragged_] = {at.x(), at.y()};
    // During the drag this view alone is redrawn; the callback waits for the release.
    update();
}

void SpeedGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragged_ < 0 || event->button() != Qt::LeftButton)
        return;
    // This needs dragged_, so it runs before that is cleared, and before the callback, which then
    // sees the final graph.
    DropOntoNeighbour();
    dragged_ = -1;
    edited_();
}

// A point dropped onto the point beside it, towards the end that it is nearer, goes.
void SpeedGraphView::DropOntoNeighbour()
{
    const auto& points = graph_.GraphPoints;
    const auto onto = [&](int other) {
        return IsOnHandle(points[other], {points[dragged_].X, points[dragged_].Y});
    };
    const int count = graph_.GraphPointCount;
    bool removes = false;
    if (count == 3)
        removes = onto(0) || onto(2);
    else if (count == 4)
        removes = (dragged_ == 1 && onto(0)) || (dragged_ == 2 && onto(3));
    if (!removes)
        return;
    // Closes the gap: of four points with number 1 dropped, 2 and 3 move down and slot 3 is
    // cleared.
    for (int i = dragged_; i < count - 1; ++i)
        graph_.GraphPoints[i] = graph_.GraphPoints[i + 1];
    graph_.GraphPoints[count - 1] = {0, 0};
    --graph_.GraphPointCount;
}

SpacingStrip::SpacingStrip(const SpeedGraph& graph) : graph_(graph)
{
    setObjectName("spacingStrip");
    setFixedSize(kGraphWidth + 2, kStripHeight + 2);
}

void SpacingStrip::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kGraphWidth + 1, kStripHeight + 1);
    painter.fillRect(1, 1, kGraphWidth, kStripHeight, Qt::white);
    for (int place : SpacingOf(graph_)) {
        // Holds a place beyond the graph's width on the last white column, inside the frame.
        const int x = 1 + std::clamp(place, 0, kGraphMaxX);
        painter.drawLine(x, 1, x, kStripHeight);
    }
}

} // namespace movra
