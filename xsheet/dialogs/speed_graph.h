// The speed graph of InBetween Setup, which the mouse draws on, and where it puts the frames.
#pragma once

#include "core/inbetween/settings.h"

#include <QWidget>

#include <array>
#include <functional>

namespace movra {

/// The 50 places, from 0 to 256, where frames fall along a move that follows a graph.
std::array<int, 50> SpacingOf(const SpeedGraph& graph);

/// The graph, on which points are added, dragged and dropped onto a neighbour to go.
class SpeedGraphView : public QWidget {
public:
    /// `edited` is told when a press takes or adds a point, and when its release puts it down.
    SpeedGraphView(SpeedGraph& graph, std::function<void()> edited);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DropOntoNeighbour();

    SpeedGraph& graph_;
    std::function<void()> edited_;
    int dragged_ = -1;
};

/// Where 50 in-between frames fall along a move of 256 pixels.
class SpacingStrip : public QWidget {
public:
    explicit SpacingStrip(const SpeedGraph& graph);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SpeedGraph& graph_;
};

} // namespace movra
