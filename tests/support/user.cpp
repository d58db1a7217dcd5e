/*
 * Turns calls from a test into key, mouse and dialog events, then lets the event loop run so that
 * their effects are in place on return. What a modal loop would hold up comes from timers: the
 * steps of a drag, the pick from a menu, the answers to dialogs. A User and a MenuPick must
 * therefore exist before the action that opens the dialog or menu. Answers leave one queue from
 * the front, so they must be given in the order in which the dialogs open.
 */
#include "tests/support/user.h"

#include "tests/support/fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

namespace movra {

bool WaitUntil(const std::function<bool()>& holds)
{
    return QTest::qWaitFor(holds, 20'000);
}

void Settle()
{
    // Handling one event can post another, so one turn may not do.
    for (int i = 0; i < 3; ++i)
        QTest::qWait(1);
}

void Press(QWidget& widget, const QString& keys)
{
    for (const QString& name : keys.split(' ')) {
        const QKeyCombination key = QKeySequence(name)[0];
        QTest::keyClick(widget.window()->windowHandle(), key.key(), key.keyboardModifiers());
    }
    Settle();
}

void Type(QWidget& edit, const QString& text)
{
    edit.activateWindow();
    edit.setFocus();
    Settle();
    EXPECT_TRUE(edit.hasFocus() || !edit.isVisible());
    dynamic_cast<QLineEdit&>(edit).selectAll();
    // Clearing takes a key of its own, since an empty text sends none.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
    Settle();
}

void Click(QWidget& widget, QPoint at, Qt::KeyboardModifiers keys)
{
    // QPoint(0, 0) counts as null, so asking for the top left corner clicks the middle.
    const QPoint point = widget.mapTo(widget.window(), at.isNull() ? widget.rect().center() : at);
    QTest::mouseClick(widget.window()->windowHandle(), Qt::LeftButton, keys, point);
    Settle();
}

MenuPick::MenuPick(int answer)
{
    // Fires from whatever loop is turning, the menu's own included, and stops at the first menu it
    // finds.
    looking.callOnTimeout([this, answer] {
        auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        looking.stop();
        for (QAction* action : menu->actions()) {
            if (action->isChecked())
                checked = action->data().toInt();
            if (action->font().bold())
                bold.push_back(action->data().toInt());
            if (action->data().toInt() == answer)
                menu->setActiveAction(action);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    looking.start(2);
}

namespace {

// The steps of a drag after its press, each of which sets the next going, so that they keep their
// distance however busy the machine is.
struct DragSteps : std::enable_shared_from_this<DragSteps> {
    QPointer<QWindow> Window;
    std::vector<QPoint> Path;
    Qt::KeyboardModifiers Keys;
    // The press has used point 0. With three points, 1 and 2 are moves, 3 is the release at the
    // last point, and 4 means done.
    size_t Next = 1;

    bool IsDone() const { return Next > Path.size(); }

    void Schedule()
    {
        // The lambda's copy keeps the steps alive between timers; with the window as context, the
        // timer is dropped should the window go first.
        QTimer::singleShot(20, Window, [steps = shared_from_this()] { steps->Take(); });
    }

    void Take()
    {
        if (Next == Path.size()) {
            QTest::mouseRelease(Window, Qt::LeftButton, Keys, Path.back());
        } else {
            const QPoint point = Path[Next];
            QMouseEvent move(QEvent::MouseMove, point, Window->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, Keys);
            QCoreApplication::sendEvent(Window, &move);
        }
        if (++Next <= Path.size())
            Schedule();
    }
};

} // namespace

// Needs at least one point, which alone gives a press and then a release.
void Drag(QWidget& widget, const std::vector<QPoint>& points, Qt::KeyboardModifiers keys)
{
    QWidget* top = widget.window();
    auto steps = std::make_shared<DragSteps>();
    steps->Window = top->windowHandle();
    for (QPoint point : points)
        steps->Path.push_back(widget.mapTo(top, point));
    steps->Keys = keys;
    // The rest comes from timers, which a loop that the press starts turns too.
    steps->Schedule();
    QTest::mousePress(steps->Window, Qt::LeftButton, keys, steps->Path.front());
    EXPECT_TRUE(WaitUntil([&] { return steps->IsDone(); }));
    Settle();
}

User::User()
{
    StartApplication();
    looking_.callOnTimeout([this] { Look(); });
    looking_.start(2);
}

User::~User()
{
    EXPECT_EQ(answers_.size(), 0U) << "A dialog did not open.";
}

void User::WillAnswer(std::function<void(QWidget&)> answer)
{
    answers_.push_back(std::move(answer));
}

void User::WillRead(const QString& text, const char* button)
{
    WillAnswer([=](QWidget& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.text(), text);
        for (QAbstractButton* candidate : box.buttons()) {
            // The ampersand marks a shortcut and is not compared. With no such button the dialog
            // stays open, which Look reports.
            if (candidate->text().remove('&') == button)
                return Click(*candidate);
        }
    });
}

void User::Look()
{
    const QPointer dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || std::ranges::count(answering_, dialog.data()) > 0)
        return;
    // Remembered so that later ticks skip a dialog already being answered. A deleted one turns
    // null here, so a new dialog at the same address still counts.
    answering_.emplace_back(dialog);

    // From an event of its own, so that this timer can notice a dialog that the answer opens.
    QTimer::singleShot(0, &looking_, [this, dialog] {
        dialog->activateWindow();
        Settle();
        if (answers_.empty()) {
            const auto* box = dynamic_cast<QMessageBox*>(dialog.data());
            ADD_FAILURE() << "Unexpected: "
                          << (box ? box->text() : dialog->windowTitle()).toStdString();
        } else {
            // Taken off the queue before it runs, since it may open a second dialog, whose answer
            // must then be in front.
            const auto answer = std::move(answers_.front());
            answers_.pop_front();
            EXPECT_NO_THROW(answer(*dialog));
            EXPECT_FALSE(dialog->isVisible())
                << dialog->windowTitle().toStdString() << " stayed open.";
        }
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace movra
