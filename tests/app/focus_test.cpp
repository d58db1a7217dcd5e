#include "app/shell/frame_window.h"
#include "tests/xsheet/fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace movra {
namespace {

using enum Command;

// The controls that Tab takes the focus to, from where it is until it comes back there.
std::vector<QWidget*> TabRound(QWidget& dialog)
{
    std::vector<QWidget*> round;
    QWidget* start = QApplication::focusWidget();
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (focus == start)
            return round;
        round.push_back(focus);
    }
    ADD_FAILURE() << "Tab does not come back to where it began.";
    return round;
}

// What Tab must reach: each control that takes the focus by Tab, but for a radio button that is
// not checked, which the arrow keys reach within its group.
bool MustBeReached(const QWidget& control)
{
    if (!control.isVisibleTo(control.window()) || !control.isEnabled() ||
        !(control.focusPolicy() & Qt::TabFocus) || control.focusProxy())
        return false;
    const auto* radio = dynamic_cast<const QRadioButton*>(&control);
    return !radio || radio->isChecked() || !radio->autoExclusive();
}

// The names of the controls of a dialog that Tab does not reach, of those outside it that it
// reaches, and of edits that show a selection without the focus.
std::vector<std::string> FocusFaults(QWidget& dialog)
{
    std::vector<std::string> faults;
    const auto nameOf = [](const QWidget* control) {
        if (!control)
            return std::string("nothing");
        const auto* button = dynamic_cast<const QAbstractButton*>(control);
        return (control->metaObject()->className() + std::string(" ") +
                (button ? button->text() : control->objectName()).toStdString());
    };
    // Only the edit that has the focus shows a selection.
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->hasSelectedText() && !edit->hasFocus())
            faults.push_back("selected without the focus: " + nameOf(edit));
    }
    const std::vector<QWidget*> round = TabRound(dialog);
    QWidget* start = QApplication::focusWidget();
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (MustBeReached(*control) && control != start && std::ranges::count(round, control) == 0)
            faults.push_back("not reached: " + nameOf(control));
    }
    for (QWidget* control : round) {
        if (!control || control->window() != &dialog)
            faults.push_back("outside: " + nameOf(control));
    }
    return faults;
}

struct DialogFocus : SheetTest {
    // Opens the dialog of a command, takes Tab round it and closes it with Esc.
    void ExpectNoFaults(Command command)
    {
        Frame().Menus().cmUpdateMenu();
        const QList<QAction*> items = Frame().Menus().findChildren<QAction*>();
        const auto item = std::ranges::find_if(
            items, [command](QAction* action) { return action->data() == int(command); });
        ASSERT_TRUE(item != items.end() && (*item)->isEnabled()) << int(command);
        user.WillAnswer([command](QWidget& dialog) {
            EXPECT_THAT(FocusFaults(dialog), testing::IsEmpty())
                << dialog.windowTitle().toStdString() << " (" << static_cast<int>(command) << ")";
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        });
        Issue(command);
    }
};

TEST_F(DialogFocus, TabGoesRoundEveryControlOfEachDialogAndOnlyTheFocusShowsASelection)
{
    NewSheet({.Name = "focus.tsf", .FrameCount = 24, .LayerCount = 2});
    Sheet().cmSetScoreSelection(ScoreSelection::Of(ScoreColumn{}, 0, 3));
    for (const Command command :
         {ParameterSettings, FollowSetup, RandomInput, Calculation, JumpToFrame, InbetweenSetup,
          InsertFrames, DeleteFrames, InsertTap, RenameTap, GeneralSettings, SheetInformation,
          SheetMemo, InPoint, ChangePreferences, Export})
        ExpectNoFaults(command);
    Sheet().cmSetScoreSelection(ScoreSelection::Of(LayerColumn(0), 0, 3));
    for (const Command command : {ParameterSettings, CelNumberAutoInput, InsertLayer, RenameLayer,
                                  InsertCelBank, RenameCelBank})
        ExpectNoFaults(command);
    // Batch Export closes the open sheets first.
    for (const Command command : {BatchExport, About})
        ExpectNoFaults(command);
}

} // namespace
} // namespace movra
