// What the control panels of the Stage, the Z-view and the tool windows share.
#pragma once

#include "core/score/records.h"
#include "ui/drawing/primitives.h"

#include <QPalette>

#include <functional>

namespace movra {

enum class Selector { CelBank, Layer, Tap };

/// Draws the name of what is current of a kind; that of a layer or the camera is emphasised when it
/// hangs on the current pegbar.
void DrawSelectorName(QPainter& painter, const ScoreData& score, const QRect& rect, Selector what);

/// Draws tabs from `x` on, over a line that runs to `right`, and returns where each lies.
std::vector<MvRect> DrawTabStrip(QPainter& painter, const QPalette& colors, int x, int right,
                                 const QStringList& labels, int selected);

/// How far right of `x` the tabs reach at the most, whichever of them is selected.
int TabStripWidth(const QStringList& labels);

struct SliderDragInfo {
    int MinimumX = 0; ///< Of the knob's centre; the two differ.
    int MaximumX = 1;
    int MinimumValue = 0;
    int MaximumValue = 0;
    std::function<void(int x, int value)> OnValue = {}; ///< Is told of each new place of the knob.
    std::optional<int> KnobX = {};                      ///< Nothing until the drag has begun.
};

/// Takes the knob to the mouse, as far as it goes: at the press, and then at every move.
void cmMoveSlider(SliderDragInfo& drag, int mouseX);

/// The value that the knob gives at a place of its range.
int SliderValueAt(const SliderDragInfo& drag, int x);

} // namespace movra
