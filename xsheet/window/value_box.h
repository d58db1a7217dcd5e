// The edit box over the frame numbers, which shows the anchor cell's value and takes a new one.
#pragma once

#include "core/entry/typed_values.h"

#include <QLineEdit>

#include <set>

namespace movra {

class ScoreWnd;

class ValueBox : public QLineEdit, public ValueEdit {
public:
    explicit ValueBox(ScoreWnd& window);

    void SetText(const std::string& text) override;
    void SelectText() override;

    /// Digits held down, from 0 to 9, whether on the main keys or the keypad.
    const std::set<int>& HeldDigits() const { return heldDigits_; }

private:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    /// Whether the anchor's column takes only whole numbers.
    bool TakesDigitsOnly() const;
    /// Whether a character, typed or pasted, may go into the anchor's column.
    bool Takes(QChar character) const;

    ScoreWnd& window_;
    std::set<int> heldDigits_;
};

} // namespace movra
