// The row at the top of a tool window that picks what is current: a name between two arrows.
#pragma once

#include "ui/drawing/glyphs.h"
#include "ui/drawing/panels.h"

namespace movra {

struct SelectorRowTexts {
    QString Pick; ///< Each a status-bar text, a line feed and a tooltip.
    QString Previous;
    QString Next;
};

class SelectorRow {
public:
    /// Lays the row at the window's top left. The name is that of the topmost sheet.
    SelectorRow(QWidget& window, Selector what, const SelectorRowTexts& texts,
                const std::function<void()>& onPick, const std::function<void(int step)>& onStep);

    /// Enables the arrows by whether there is anything before and after, and shows the name again.
    void Update(bool hasPrevious, bool hasNext);

    /// Where a chooser drops down from, in the window.
    static constexpr QPoint kPickAt{21, 3};

    /// The frame around the name, which the window paints.
    static void DrawFrame(QPainter& painter, const QPalette& colors);

private:
    FlatButton* pick_;
    FlatButton* previous_;
    FlatButton* next_;
};

} // namespace movra
