// The user of a random walk: answers each dialog and menu that opens, at random, and cancels work
// that goes on too long.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <random>
#include <string>

namespace movra {

class WalkAnswers {
public:
    /// Files that a dialog saves go into `folder`, and it opens those that are there.
    WalkAnswers(std::mt19937& random, std::string folder);

    /// Between these, work of the step that has run for a while is cancelled, now and then.
    void BeginStep();
    void EndStep();

    /// A text to type into a box: a number, one out of range, or not a number.
    static QString PickText(std::mt19937& random);

    /// Runs as a menu that no dialog is under is about to be cancelled with Esc, which leaves the
    /// sheet as it was then.
    void WhenCancelling(std::function<void()> remember) { cancelling_ = std::move(remember); }

    /// The menus answered with one of their entries, and those cancelled.
    int MenusChosen() const { return chosen_; }
    int MenusCancelled() const { return cancelled_; }

private:
    void Look();
    void Answer(QWidget& dialog);
    void AnswerFiles(QWidget& dialog);
    void FillIn(QWidget& dialog);
    void CloseMenu(QWidget& menu);
    void Forget(const QPointer<QWidget>& answered);

    std::mt19937& random_;
    std::string folder_;
    QTimer looking_;
    QElapsedTimer step_;
    int patience_ = 0;                         ///< In milliseconds.
    std::vector<QPointer<QWidget>> answering_; ///< Those whose answer is under way.
    int saved_ = 0;
    std::function<void()> cancelling_;
    int chosen_ = 0;
    int cancelled_ = 0;
};

} // namespace movra
