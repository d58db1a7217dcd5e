// Driving real widgets as a user would, on Qt's offscreen platform.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <optional>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace movra {

/// A control that must be there.
template <class Control = QWidget>
Control& Find(const QWidget& window, const char* name)
{
    if (auto* control = dynamic_cast<Control*>(window.findChild<QWidget*>(name)))
        return *control;
    throw std::runtime_error(std::string("There is no such control as ") + name);
}

/// Lets the event loop turn until a condition holds, and answers whether it came to.
bool WaitUntil(const std::function<bool()>& holds);

/// Lets it handle all that is waiting.
void Settle();

/// Presses keys such as "Ctrl+Shift+S" or "Ctrl+Num++", with blanks between them. They go through a
/// widget's window to whatever has the focus there.
void Press(QWidget& widget, const QString& keys);

/// Types over the text of an edit.
void Type(QWidget& edit, const QString& text);

/// Clicks a widget, in its middle or at a point.
void Click(QWidget& widget, QPoint at = {}, Qt::KeyboardModifiers keys = {});

/// Picks the entry that stands for `answer` in the popup menu that opens next, and tells which
/// entry was checked and which were bold.
struct MenuPick {
    explicit MenuPick(int answer);

    QTimer looking;
    std::optional<int> checked;
    std::vector<int> bold;
};

/// Presses the left button at the first point of a widget, moves through the others, one every
/// 20 ms, and lets go at the last, with keys held throughout; to stay somewhere a while, repeat
/// its point. It works also where the press starts a loop of its own.
void Drag(QWidget& widget, const std::vector<QPoint>& points, Qt::KeyboardModifiers keys = {});

/// Answers modal dialogs as they open, in the order given. One that was not expected fails the test
/// and is cancelled, as is one that its answer leaves open.
class User {
public:
    User();
    ~User();

    void WillAnswer(std::function<void(QWidget& dialog)> answer);

    /// For a message box with that text.
    void WillRead(const QString& text, const char* button = "OK");

private:
    void Look();

    std::deque<std::function<void(QWidget&)>> answers_;
    std::vector<QPointer<QWidget>> answering_;
    QTimer looking_;
};

} // namespace movra
