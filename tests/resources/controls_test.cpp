/*
 * Drives flat buttons and filtered edit fields with simulated mouse, keyboard, clipboard and menu
 * input in a real window. Button states are read from the colour of one grabbed pixel, so the
 * tests see what is painted as well as what is reported. Refused characters are counted through
 * the beeps that the feedback object records, which is why tests set that count to zero before the
 * input they measure.
 */
#include "resources/controls/edit_filter.h"
#include "resources/controls/flat_button.h"
#include "tests/support/fakes.h"
#include "tests/support/user.h"
#include "utility/window/status_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolTip>

namespace movra {
namespace {

struct Controls : testing::Test {
    Controls()
    {
        mvwCreateStatusBar(window);
        window.show();
        Settle();
    }

    // Its picture is red, and blue when pressed.
    FlatButton& MakeButton(FlatButtonData data)
    {
        // The left 20 columns are red and the right 20 blue. With a button 20 wide and a pressed
        // offset of 20, the pressed picture starts exactly at the blue half.
        QImage strip(40, 18, QImage::Format_RGB32);
        for (int i = 0; i < 40 * 18; ++i)
            strip.setPixelColor(i % 40, i / 40, i % 40 < 20 ? Qt::red : Qt::blue);
        data.Geometry = {10, 10, 20, 18};
        data.Bitmaps = {QPixmap::fromImage(strip)};
        data.PressedOffset = 20;
        return *mvwCreateFlatButton(window, std::move(data));
    }

    static QColor ColorOf(QWidget& button) { return button.grab().toImage().pixelColor(9, 9); }

    User user;
    RecordedFeedback feedback;
    QMainWindow window;
};

TEST_F(Controls, AToggleHasItsNewStateWhenItReportsTheClick)
{
    std::vector<int> seen;
    // The click handler needs the button, which exists only once MakeButton has returned, so it
    // captures this pointer by reference and reads it at the time of the click.
    FlatButton* button = nullptr;
    button = &MakeButton({.Kind = FlatButtonKind::Toggle,
                          .OnClick = [&] { seen.push_back(mvwGetFlatButtonState(*button)); }});
    Click(*button);
    EXPECT_EQ(ColorOf(*button), Qt::blue);
    mvwSetFlatButtonState(*button, kButtonDisabled);
    EXPECT_EQ(ColorOf(*button), window.palette().button().color());
    Click(*button);
    // The button stayed down while it was disabled: the next click lets it up and shows red. The
    // click made while it was disabled adds nothing to the list.
    mvwSetFlatButtonState(*button, kButtonEnabled);
    Click(*button);
    EXPECT_EQ(ColorOf(*button), Qt::red);
    EXPECT_THAT(seen, testing::ElementsAre(kButtonDown, kButtonEnabled));
}

TEST_F(Controls, MovingOffAButtonCancelsTheClickForGood)
{
    FlatButton& button = MakeButton({.OnClick = [] { ADD_FAILURE(); }});
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(ColorOf(button), Qt::blue);
    // The pointer leaves the button, which spans 10 to 29 across the window, and comes back before
    // the release. Being inside again does not revive the click, or the handler would fail the
    // test.
    for (const QPoint point : {QPoint(60, 20), QPoint(20, 20)})
        QTest::mouseMove(window.windowHandle(), point);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(ColorOf(button), Qt::red);
}

TEST_F(Controls, ATooltipSendsItsFirstLineToTheStatusBar)
{
    bool hasPopped = false;
    // In each text the part before the line break goes to the status bar and the part after it to
    // the tooltip. Index 1 picks the second text.
    FlatButton& button = MakeButton({.Texts = {"Folds it\nCollapse", "Opens it\nExpand"},
                                     .OnTooltipPopped = [&] { hasPopped = true; }});
    mvwChangeFlatButtonResIndex(button, {.Text = 1});
    QHelpEvent hover(QEvent::ToolTip, {5, 5}, button.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&button, &hover);
    EXPECT_EQ(QToolTip::text(), "Expand");
    EXPECT_EQ(Find<QLabel>(window, "statusText").text(), "Opens it");
    QToolTip::hideText();
    EXPECT_TRUE(WaitUntil([&] { return hasPopped; }));
}

TEST_F(Controls, AnEditFilterRefusesCharactersWithABeep)
{
    QLineEdit edit(&window);
    const QString typed = "-1.5/a:b*\\|";
    const std::pair<EditFilter, QString> cases[] = {{EditFilter::Path, "-1.5/a:b\\"},
                                                    {EditFilter::FileName, "-1.5ab"},
                                                    {EditFilter::SignedNumber, "-1.5"},
                                                    {EditFilter::UnsignedNumber, "1.5"},
                                                    {EditFilter{5}, "1.5"}};
    // One edit field serves all the cases, so each call must replace the filter set before it. The
    // path filter, for instance, keeps 9 of the 11 typed characters and beeps twice.
    for (const auto& [kind, kept] : cases) {
        feedback.Beeps = 0;
        mvwSubclassCtrl(edit, kind);
        Type(edit, typed);
        EXPECT_EQ(edit.text(), kept);
        EXPECT_EQ(feedback.Beeps, typed.size() - kept.size());
    }
    // With true as the last argument the filter no longer applies, and even the characters that a
    // path refuses stay.
    mvwSubclassCtrl(edit, EditFilter::Path, true);
    Type(edit, typed);
    EXPECT_EQ(edit.text(), typed);
}

TEST_F(Controls, ANumberEditCopiesAndPastesButRefusesAPasteWithABadCharacter)
{
    QLineEdit edit(&window);
    mvwSubclassCtrl(edit, EditFilter::SignedNumber);
    Type(edit, "-1.5");
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.clear();
    feedback.Beeps = 0;
    const auto press = [&edit](const QString& keys) {
        for (const QString& name : keys.split(' ')) {
            const QKeyCombination key = QKeySequence(name)[0];
            QTest::keyClick(&edit, key.key(), key.keyboardModifiers());
        }
    };
    // End drops the selection, so the paste is added instead of replacing the text. The result is
    // not a number, yet it is accepted: the filter looks at single characters and not at the
    // whole.
    press("Ctrl+A Ctrl+C End Ctrl+V");
    EXPECT_EQ(clipboard.text(), "-1.5");
    EXPECT_EQ(edit.text(), "-1.5-1.5");
    EXPECT_EQ(feedback.Beeps, 0);

    const auto pasteFromMenu = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, edit.mapToGlobal(QPoint{5, 5}));
        QApplication::sendEvent(&edit, &event);
        auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        const QList<QAction*> actions = menu->actions();
        // Qt puts the shortcut after the name in the action's text, so only the beginning is
        // compared.
        const auto paste = std::ranges::find_if(
            actions, [](QAction* action) { return action->text().startsWith("&Paste"); });
        ASSERT_NE(paste, actions.end());
        (*paste)->trigger();
        menu->close();
        Settle();
    };
    // One bad character refuses the whole paste, so "2a" does not even leave its 2. Three texts,
    // each pasted by two shortcuts and the menu, make the nine beeps counted below.
    for (const char* pasted : {"2a", "1 2", "\n"}) {
        clipboard.setText(pasted);
        press("Ctrl+V Shift+Ins");
        pasteFromMenu();
        EXPECT_EQ(edit.text(), "-1.5-1.5") << pasted;
    }
    EXPECT_EQ(feedback.Beeps, 9);
    clipboard.setText("7");
    pasteFromMenu();
    EXPECT_EQ(edit.text(), "-1.5-1.57");
}

} // namespace
} // namespace movra
