// An edit and a scroll bar that show one number, each following the other.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QScrollBar;

namespace movra {

/// Lets only digits, the minus sign and editing keys into an edit; other characters beep.
class NumericKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct ValueRange {
    int Minimum;
    int Maximum;
    /// Where the bar goes for a value outside the range: to its nearer end, or to 0.
    bool OutsideGoesToZero = false;
};

class ValueRow {
public:
    /// Adds a label, an edit of `length` characters and a bar to a row of `grid`.
    ValueRow(QGridLayout& grid, int row, const QString& label, const char* name, int length,
             const ValueRange& range, int value);

    QLineEdit& Edit() { return *edit_; }
    QScrollBar& Bar() { return *bar_; }
    const QScrollBar& Bar() const { return *bar_; }
    const ValueRange& Range() const { return range_; }

    /// The number typed, when it is one.
    std::optional<int> Typed() const;
    /// The number typed, when it is one within the range.
    std::optional<int> TypedInRange() const;
    /// Moves the bar to what the edit holds.
    void FollowEdit();

    /// Is called after each change of the edit, the user's or the bar's.
    void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    ValueRange range_;
    QLineEdit* edit_;
    QScrollBar* bar_;
    std::function<void()> changed_;
};

} // namespace movra
