// The keyboard's way into a control that a window paints itself, such as its tabs or a slider.
#pragma once

#include <QWidget>

#include <functional>

namespace movra {

/// Lies over the painted control and takes the focus by Tab, frames the part of the control that
/// the keys work while it has it, hands the arrow and page keys on as a step back or on, and Space
/// and Enter on as a press, or Enter as a double one where the control tells the two apart. The
/// mouse goes through it to what lies under it, which goes on handling clicks as before. Keys that
/// it is given nothing for go to the window.
class FocusStandIn : public QWidget {
public:
    struct Actions {
        std::function<QRect()> Frame;               ///< In the window's coordinates.
        std::function<void(int step)> OnArrow = {}; ///< -1 for Left, 1 for Right.
        int RowStep = 0;  ///< The step of Down, and of Up backwards; 0 where they are not taken.
        int PageStep = 0; ///< The step of Page Up, and of Page Down backwards; 0 where not taken.
        std::function<void(int step)> OnUpOrDown = {}; ///< -1 for Up, 1 for Down, beside RowStep.
        std::function<void()> OnPress = {}; ///< Space or Enter, with Shift or not, as a click.
        std::function<void()> OnEnter = {}; ///< Enter in place of OnPress, as a double click.
    };

    FocusStandIn(QWidget& window, const char* name, const QRect& geometry, Actions actions);

    /// Whether a key is one that it takes, which the window's keys must then leave to it.
    bool TakesKey(const QKeyEvent& key) const;

private:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    Actions actions_;
};

} // namespace movra
