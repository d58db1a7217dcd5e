/*
 * Polls on a short timer for an open popup or modal dialog and answers it with random clicks, keys
 * and text. The poll notes the widget as being answered and queues the answer, so a dialog that an
 * answer opens is found and answered in its turn. While a step is being timed and nothing is open
 * to answer, the same poll sends Esc to work that outlasts a random patience. The random generator
 * is held by reference and must outlive the object. Widgets that wait for an answer are held in
 * QPointers, since handling events may delete them.
 */
#include "tests/app/walk_answers.h"

#include "tests/support/user.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>

namespace movra {
namespace {

int Pick(std::mt19937& random, int count)
{
    // Both ends of the distribution are included: a count of 5 gives 0 to 4. A count of 0 gives 0
    // as well, so callers that index with the result check for an empty list first.
    return std::uniform_int_distribution(0, std::max(count, 1) - 1)(random);
}

bool Chance(std::mt19937& random, double p)
{
    return std::bernoulli_distribution(p)(random);
}

template <class Control>
std::vector<Control*> Usable(const QWidget& dialog)
{
    std::vector<Control*> usable;
    // The search goes through all descendants, so the line edit inside a spin box is found too. A
    // control on a hidden page is not visible and drops out.
    for (Control* control : dialog.findChildren<Control*>()) {
        if (control->isVisible() && control->isEnabled())
            usable.push_back(control);
    }
    return usable;
}

void PressEsc(QWidget& widget)
{
    if (QWindow* window = widget.window()->windowHandle())
        QTest::keyClick(window, Qt::Key_Escape);
}

} // namespace

WalkAnswers::WalkAnswers(std::mt19937& random, std::string folder)
    : random_(random), folder_(std::move(folder))
{
    looking_.callOnTimeout([this] { Look(); });
    looking_.start(2);
}

void WalkAnswers::BeginStep()
{
    // Gives 1000 to 3999 ms.
    patience_ = 1000 + Pick(random_, 3000);
    step_.start();
}

void WalkAnswers::EndStep()
{
    // Look sends Esc to slow work only while the timer is valid, so it stops before Settle runs.
    step_.invalidate();
    Settle();
}

QString WalkAnswers::PickText(std::mt19937& random)
{
    static const char* const kTexts[] = {"0",   "1",      "7",   "-3",     "12.5",
                                         "100", "999999", "1e9", "-0.001", "2147483648",
                                         "",    "x",      "1-5", "3+",     "A"};
    return kTexts[Pick(random, std::size(kTexts))];
}

void WalkAnswers::Look()
{
    // A popup comes first, as it may be open over a dialog and takes the input. The dialog waits
    // until it is gone.
    if (QWidget* menu = QApplication::activePopupWidget()) {
        if (std::ranges::count(answering_, QPointer(menu)) == 0) {
            answering_.emplace_back(menu);
            // The answer runs after this timeout has returned, because Qt does not fire a timer
            // again while its own handler runs, and an answer may start an event loop that needs
            // the polling.
            QTimer::singleShot(0, &looking_, [this, menu = QPointer(menu)] {
                if (menu)
                    CloseMenu(*menu);
                Forget(menu);
            });
        }
        return;
    }
    const QPointer dialog = QApplication::activeModalWidget();
    if (!dialog) {
        // Work that runs for a while hears Esc.
        if (step_.isValid() && step_.elapsed() > patience_) {
            // With a patience of 1200 ms, Esc is due after 1200, then after 1700 and 2200, not at
            // each tick.
            patience_ += 500;
            if (QWidget* focus = QApplication::activeWindow())
                PressEsc(*focus);
        }
        return;
    }
    if (std::ranges::count(answering_, dialog) > 0)
        return;
    answering_.emplace_back(dialog);
    // Each stage may close or delete the dialog, so the pointer is tested again before each use.
    // Esc and then reject end a dialog that the answer left open, and Forget comes last so that no
    // second answer starts meanwhile.
    QTimer::singleShot(0, &looking_, [this, dialog] {
        if (!dialog)
            return;
        dialog->activateWindow();
        Settle();
        if (dialog)
            Answer(*dialog);
        if (dialog && dialog->isVisible())
            PressEsc(*dialog);
        Settle();
        if (auto* open = qobject_cast<QDialog*>(dialog.data()); open && open->isVisible())
            open->reject();
        Forget(dialog);
    });
}

// A menu or a dialog that is kept may open again, and is answered again.
void WalkAnswers::Forget(const QPointer<QWidget>& answered)
{
    std::erase_if(answering_,
                  [&](const QPointer<QWidget>& open) { return !open || open == answered; });
}

void WalkAnswers::Answer(QWidget& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (!buttons.isEmpty())
            Click(*buttons[Pick(random_, static_cast<int>(buttons.size()))]);
        return;
    }
    if (qobject_cast<QFileDialog*>(&dialog))
        return AnswerFiles(dialog);
    // Makes 0 to 3 changes, and stops early if one of them closes the dialog.
    for (int change = 0, changes = Pick(random_, 4); change < changes && dialog.isVisible();
         ++change)
        FillIn(dialog);
    // In about a third of cases the dialog is left open here, and the answer queued by Look
    // cancels it with Esc.
    if (!dialog.isVisible() || Chance(random_, 0.35))
        return;
    const auto boxes = Usable<QDialogButtonBox>(dialog);
    QAbstractButton* ok = boxes.empty() ? nullptr : boxes.front()->button(QDialogButtonBox::Ok);
    if (ok && ok->isEnabled())
        Click(*ok);
    else if (auto* plain = qobject_cast<QDialog*>(&dialog))
        plain->accept();
}

void WalkAnswers::AnswerFiles(QWidget& dialog)
{
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    if (Chance(random_, 0.3))
        return files.reject();
    files.setDirectory(QString::fromStdString(folder_));
    if (files.fileMode() == QFileDialog::Directory) {
        // The name is appended directly, so the folder must end with a separator.
        files.selectFile(QString::fromStdString(folder_ + "Sample"));
    } else if (files.acceptMode() == QFileDialog::AcceptSave) {
        // Names run from walk0 to walk4 and then start over, so the sixth save picks walk0 again.
        files.selectFile(QString("walk%1").arg(saved_++ % 5));
    } else {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
            found.push_back(entry.path().string());
        if (!found.empty())
            files.selectFile(QString::fromStdString(found[Pick(random_, std::ssize(found))]));
    }
    Settle();
    // QFileDialog declares accept as protected, so the call goes through QDialog, and still
    // reaches the override because it is virtual.
    static_cast<QDialog&>(files).accept();
}

// The kind of control is drawn before it is known whether the dialog has one, so a call may change
// nothing.
void WalkAnswers::FillIn(QWidget& dialog)
{
    const auto edits = Usable<QLineEdit>(dialog);
    const auto checks = Usable<QAbstractButton>(dialog);
    const auto lists = Usable<QComboBox>(dialog);
    const auto spins = Usable<QAbstractSpinBox>(dialog);
    const auto sliders = Usable<QSlider>(dialog);
    switch (Pick(random_, 5)) {
    case 0:
        if (!edits.empty()) {
            QLineEdit& edit = *edits[Pick(random_, std::ssize(edits))];
            if (!edit.isReadOnly()) {
                edit.setFocus();
                edit.selectAll();
                QTest::keyClick(&edit, Qt::Key_Backspace);
                QTest::keyClicks(&edit, PickText(random_));
            }
        }
        break;
    case 1:
        if (!checks.empty()) {
            // Any button but those that end the dialog, which Answer presses.
            QAbstractButton& button = *checks[Pick(random_, std::ssize(checks))];
            if (!qobject_cast<QDialogButtonBox*>(button.parentWidget()))
                QTest::mouseClick(&button, Qt::LeftButton);
        }
        break;
    case 2:
        if (!lists.empty())
            QTest::keyClick(lists[Pick(random_, std::ssize(lists))],
                            Chance(random_, 0.5) ? Qt::Key_Down : Qt::Key_Up);
        break;
    case 3:
        // Page Up moves ten steps and Down moves one.
        if (!spins.empty())
            QTest::keyClick(spins[Pick(random_, std::ssize(spins))],
                            Chance(random_, 0.5) ? Qt::Key_PageUp : Qt::Key_Down);
        break;
    default:
        if (!sliders.empty())
            QTest::keyClick(sliders[Pick(random_, std::ssize(sliders))],
                            Chance(random_, 0.5) ? Qt::Key_PageUp : Qt::Key_End);
        break;
    }
    Settle();
}

void WalkAnswers::CloseMenu(QWidget& menu)
{
    // What the menu runs may take it away.
    const QPointer open(&menu);
    std::vector<QAction*> actions;
    auto* popup = qobject_cast<QMenu*>(&menu);
    if (popup) {
        // Entries with a submenu are left out, since they open another menu instead of running
        // something. A popup that is not a QMenu, such as a combo box list, leaves this empty and
        // is cancelled.
        for (QAction* action : popup->actions()) {
            if (action->isEnabled() && action->isVisible() && !action->isSeparator() &&
                !action->menu())
                actions.push_back(action);
        }
    }
    if (!actions.empty() && Chance(random_, 0.6)) {
        ++chosen_;
        popup->setActiveAction(actions[Pick(random_, std::ssize(actions))]);
        QTest::keyClick(popup, Qt::Key_Return);
        return Settle();
    }
    // A menu is cancelled with Esc, or by a click beside it, which may go on to what is there.
    ++cancelled_;
    QWindow* window = menu.windowHandle();
    if (window && Chance(random_, 0.5)) {
        // The point is relative to the menu: 1 to 40 pixels left of its edge, at a height within
        // it.
        const QPoint beside(-1 - Pick(random_, 40), Pick(random_, menu.height()));
        QTest::mouseClick(window, Qt::LeftButton, {}, beside);
    } else {
        // Called just before the key, so the callback sees the state that Esc should keep. The
        // click beside the menu skips it, as that click may change something itself.
        if (cancelling_ && !QApplication::activeModalWidget())
            cancelling_();
        QTest::keyClick(&menu, Qt::Key_Escape);
    }
    Settle();
    if (open && open->isVisible())
        open->close();
}

} // namespace movra
