/*
 * Opens small dialogs one at a time and answers them as a user would. Each test hands WillAnswer a
 * function before it calls the dialog procedure, because that function types, clicks and closes
 * the dialog. The outcome is then read from the return value and, where the dialog has a result,
 * from the mv_g_ globals.
 */
#include "resources/dialogs.h"
#include "tests/support/fakes.h"
#include "tests/support/user.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

namespace movra {
namespace {

struct SmallDialogs : testing::Test {
    static QString TextOf(QWidget& dialog, const char* edit)
    {
        return Find<QLineEdit>(dialog, edit).text();
    }

    User user;
    RecordedFeedback feedback;
};

TEST_F(SmallDialogs, NewOffersTheClipboardsSizeAndRefusesWhatIsOutOfRange)
{
    QGuiApplication::clipboard()->setImage(QImage(30000, 30, QImage::Format_Mono));
    user.WillAnswer([&](QWidget& dialog) {
        // The two texts are joined: 30000 x 30 on the clipboard is offered as 20000 and 64, so
        // each side is brought into its range.
        EXPECT_EQ(TextOf(dialog, "widthEdit") + TextOf(dialog, "heightEdit"), "2000064");
        Press(dialog, "2 0 0 Tab 6 3 Return");
        // The 63 is one below the smallest height, so the first Return beeps once, puts 480 in the
        // field and leaves the dialog open for the second.
        EXPECT_EQ(TextOf(dialog, "heightEdit"), "480");
        EXPECT_EQ(feedback.Beeps, 1);
        Press(dialog, "Return");
    });
    EXPECT_EQ(mvwNewFileDlgProc({}, 1, 1), kDialogOk);
    EXPECT_EQ(std::pair(mv_g_nNewWidth, mv_g_nNewHeight), std::pair(200, 480));
    QGuiApplication::clipboard()->clear();

    user.WillAnswer([](QWidget& dialog) { Press(dialog, "7 Esc"); });
    EXPECT_EQ(mvwLineDlgProc({}, 3), kDialogCancel);
    // The typed 7 is dropped on Esc, and the global holds the 3 passed in.
    EXPECT_EQ(mv_g_nNewWidth, 3);
}

TEST_F(SmallDialogs, CanvasSizeKeepsExactlyOneAnchor)
{
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(mv_g_nWinResizePos, 5);
        auto& corner = Find<QAbstractButton>(dialog, "anchor7Check");
        Click(corner, {6, 6});
        // A second click on the chosen anchor must not clear it, or no anchor would be left.
        Click(corner, {6, 6});
        EXPECT_TRUE(corner.isChecked() &&
                    !Find<QAbstractButton>(dialog, "anchor5Check").isChecked());
        Press(dialog, "Return");
    });
    EXPECT_EQ(mvwImageResizeDlgProc({}, 300, 200), kDialogOk);
    EXPECT_EQ(std::pair(mv_g_nNewHeight, mv_g_nWinResizePos), std::pair(200, 7));
}

TEST_F(SmallDialogs, ColorKeepsItsBarsEditsAndSwatchInStep)
{
    user.WillAnswer([](QWidget& dialog) {
        Click(Find(dialog, "foregroundButton"));
        Type(Find(dialog, "redEdit"), "300");
        Type(Find(dialog, "greenEdit"), "128");
        Find<QScrollBar>(dialog, "blueBar").triggerAction(QScrollBar::SliderPageStepAdd);
        // Red 300 is out of range and becomes 0, not 255. Blue starts at 3, the top byte of
        // 0x030201, and a page step of 16 makes it 19.
        EXPECT_EQ(TextOf(dialog, "redEdit") + TextOf(dialog, "blueEdit"), "019");
        EXPECT_EQ(Find(dialog, "swatch").grab().toImage().pixelColor(9, 9), QColor(0, 128, 19));
        Press(dialog, "Return");
    });
    EXPECT_EQ(mvwColorSelectDlgProc({}, {}, 0xFFFFFF, 0x030201), kDialogOk);
    // Blue is the high byte: 19 is 0x13, green 128 is 0x80 and red is 0.
    EXPECT_EQ(mv_g_cr, 0x138000U);
}

TEST_F(SmallDialogs, TheVersionBoxNamesTheProgramAndItsLibraries)
{
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About resources-tests");
        const auto& list = Find<QTreeWidget>(dialog, "componentList");
        EXPECT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(1)->text(1), "5.1.2");
        EXPECT_EQ(list.topLevelItem(0)->text(3).toULong(), ReadBytes(UTILITY_LIBRARY).size());
        Press(dialog, "Esc");
    });
    EXPECT_EQ(mvwAboutDlgProc({}), kDialogCancel);
}

} // namespace
} // namespace movra
