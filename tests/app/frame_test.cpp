/*
 * Puts the frame window through what a user does to it, and checks what reaches the sheets, the
 * views and the settings. The TEST_F cases start the program inside the test itself; the messages
 * and dialogs to come are named to `user` before the call that brings them up. What the event loop
 * finishes later is awaited with WaitUntil() or Settle() before it is checked. The last test runs
 * the program as separate processes, which meet at a lock file.
 */
#include "core/services.h"
#include "platform/settings.h"
#include "tests/app/fixture.h"
#include "ui/common_dialog.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>

namespace movra {
namespace {

using testing::ElementsAre;
using FrameWindow = AppTest;

TEST_F(FrameWindow, StartsWithoutPlugInsButNotWithABrokenOne)
{
    SettingsKey("PlugIn").WriteText("PlugInDir", "");
    // Both messages come up during Start(), so they are named before it. Want of plug-ins is only
    // reported, whereas the one below that fails its probe makes Start() return false.
    user.WillRead("Unable to find the file plug-in!");
    user.WillRead("Unable to find the effect plug-in!");
    Start();
    EXPECT_TRUE(Frame().isVisible() && Frame().Menus().EffectMenu().isEmpty());
    Quit();

    SettingsKey("PlugIn").WriteText("PlugInDir", plugIns / "");
    plugIns.Add("broken.mpf",
                [](const ProbeCall& call) { return Fail(call.Err, MVERR_ACCESS_DENIED); });
    user.WillRead("Unable to launch the application!");
    EXPECT_FALSE(Program().Start({}));
}

TEST_F(FrameWindow, ASheetThatStaysOpenCancelsTheQuit)
{
    Start({"a.tsf", "b.tsf"});
    ASSERT_TRUE(WaitUntil([] { return EnumScoreWindows().size() == 2; }));
    // One sheet that refuses is enough to keep the frame open after Ctrl+Q, and that sheet is on
    // top afterwards.
    dynamic_cast<BareWindow&>(*EnumScoreWindows()[0]).MayClose = false;
    Press(Frame(), "Ctrl+Q");
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Sheet().Path, "a.tsf");
    EXPECT_FALSE(SettingsKey("CoreMovra/Data/Preference").ReadNumber("AlertMode"));
}

TEST_F(FrameWindow, OpensTheSheetsThatAreDroppedOnIt)
{
    Start();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/a b/cel.drs"), QUrl::fromLocalFile("/a b/c.tsf")});
    QDragEnterEvent enter({300, 300}, Qt::MoveAction | Qt::CopyAction, &files, Qt::LeftButton, {});
    QDropEvent drop(QPointF(300, 300), Qt::MoveAction | Qt::CopyAction, &files, Qt::LeftButton, {});
    // The enter event has to go first, as Qt passes a drop on only to the widget that accepted the
    // drag. The cast gives the list a single element type, without which the loop does not
    // compile.
    for (QDropEvent* event : {static_cast<QDropEvent*>(&enter), &drop})
        QCoreApplication::sendEvent(Frame().windowHandle(), event);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(WaitUntil([] { return Sheet().Path == "/a b/c.tsf"; }));
    EXPECT_EQ(EnumScoreWindows().size(), 2U);
}

TEST_F(FrameWindow, NavigationGoesToTheActiveDocumentWindow)
{
    Start();
    Issue(Command::RenderingWindow);
    BareWindow& active = Top(MDIChildKind::Composite);
    const auto position = [&] {
        return QPoint(active.ScrollBar(Qt::Horizontal)->value(),
                      active.ScrollBar(Qt::Vertical)->value());
    };
    const auto turnWheelOverSheet = [&] {
        QWheelEvent wheel(QPointF(5, 5), Top().mapToGlobal(QPointF(5, 5)), {}, {0, -7}, {}, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Top(), &wheel);
    };
    // Positions are held between 0 and the content less the view: 300 - 100 = 200 across, 500 -
    // 100 = 400 down. So -5 becomes 0, and 900 becomes 400.
    EXPECT_EQ(active.UpdateMDIChildScrollBars({-5, 900}, {300, 500}, {100, 100}), QPoint(0, 400));
    QLineEdit elsewhere(&Frame().CelBankWindow());
    elsewhere.show();
    elsewhere.setFocus();
    Press(elsewhere, "PgUp End Left");
    turnWheelOverSheet();
    // The focus is in a CelBank field and the wheel turns over the sheet, yet the active window
    // takes both. End goes to 200 across; PgUp and the wheel make 400 - 100 + 30 = 330 down. Left
    // scrolls nothing and arrives as a key.
    EXPECT_EQ(position(), QPoint(200, 330));
    EXPECT_THAT(active.Keys, ElementsAre(Qt::Key_Left));

    EXPECT_EQ(active.UpdateMDIChildScrollBars({10, 10}, {300, 100}, {100, 100}), QPoint(10, 0));
    Press(Frame(), "PgDown");
    turnWheelOverSheet();
    // Content no higher than the view cannot scroll down, so PgDown does nothing and the wheel
    // moves across: 10 + 30 = 40.
    EXPECT_EQ(position(), QPoint(40, 0));

    Press(Frame(), "Space");
    EXPECT_EQ(GetActiveMDIChild(), &Top());
    EXPECT_THAT(Top().Keys, testing::IsEmpty());
    // The first Space was used up in making the sheet active; this one reaches it as a key.
    Press(Frame(), "Space");
    EXPECT_THAT(Top().Keys, ElementsAre(Qt::Key_Space));
}

TEST_F(FrameWindow, ViewsFollowASheetThatCameToTheTopWhileTheyWereDrawn)
{
    // A Stage that lets events through as it draws, among them the frame getting the keyboard
    // back, on which Qt raises the sheet that was active before.
    struct SlowStage : BareWindow {
        SlowStage() : BareWindow(MDIChildKind::Stage) {}
        void Refresh(SheetChange change) override
        {
            BareWindow::Refresh(change);
            // Emptied before the raise, because activating a sheet refreshes the views and can
            // lead back into this method, which must then raise nothing.
            if (QWidget* frame = std::exchange(Raises, nullptr)) {
                frame->raise();
                GetMDIClientWindow()->setActiveSubWindow(static_cast<QMdiSubWindow*>(frame));
            }
        }
        QWidget* Raises = nullptr;
    };
    Start({"a.tsf", "b.tsf"});
    ASSERT_TRUE(WaitUntil([] { return EnumScoreWindows().size() == 2; }));
    const std::vector<MDIChildWnd*> sheets = EnumScoreWindows();
    for (MDIChildWnd* sheet : sheets)
        cmGetScoreWndInfo(dynamic_cast<BareSheet&>(*sheet)).Score.Header.Name =
            sheet->windowTitle().toStdString();
    auto made = std::make_unique<SlowStage>();
    // Taken before the pointer is handed over; the stage itself does not move in memory.
    SlowStage& stage = *made;
    GetMDIClientWindow()->Add(std::move(made), {0, 0, 200, 200});

    // Whichever ends on top, the CelBank shows it, then and at the next activation.
    stage.Raises = sheets[1]->parentWidget();
    GetMDIClientWindow()->Activate(*sheets[0]);
    EXPECT_EQ(Frame().CelBankWindow().windowTitle(),
              FindTopMDIChild(MDIChildKind::Score)->windowTitle());
    // The first activation used up Raises, so nothing interferes now and a.tsf stays on top.
    GetMDIClientWindow()->Activate(*sheets[0]);
    EXPECT_EQ(Frame().CelBankWindow().windowTitle(), "a.tsf");
}

TEST_F(FrameWindow, TheCursorShowsWhatAClickWouldDo)
{
    Start();
    Issue(Command::StageWindow);
    Issue(Command::RenderingWindow);
    Sheet().RenderZoom = -10;
    const std::tuple<MDIChildKind, Qt::KeyboardModifier, CursorId> cases[] = {
        {MDIChildKind::Composite, Qt::NoModifier, CursorId::ZoomIn},
        {MDIChildKind::Composite, Qt::AltModifier, CursorId::ZoomLimit},
        {MDIChildKind::Composite, Qt::ControlModifier, CursorId::Hand},
        {MDIChildKind::Stage, Qt::AltModifier, CursorId::Position},
        {MDIChildKind::Score, Qt::ControlModifier, CursorId::Arrow}};
    for (const auto& [kind, key, id] : cases) {
        Top(kind).SetCursor({50, 50}, key);
        EXPECT_EQ(Top(kind).cursor().shape(), mvwLoadCursor(id).shape()) << int(id);
        // Cursors made from pixmaps all report the same shape, so only their images tell them
        // apart.
        EXPECT_EQ(Top(kind).cursor().pixmap().toImage(), mvwLoadCursor(id).pixmap().toImage())
            << int(id);
    }
}

TEST_F(FrameWindow, LongWorkHearsACancelAndKeepsOtherInputForLater)
{
    Start();
    QWindow* window = Frame().windowHandle();
    const auto work = [&](const std::function<void()>& meanwhile) {
        const ProgressBar bar("Working...", 10, true);
        // No other event loop runs during the work, so this fires only while mvAbort() or
        // mvBarStep() handles events.
        QTimer::singleShot(100, meanwhile);
        for (const QDeadlineTimer limit(20'000); !limit.hasExpired(); mvBarStep()) {
            if (mvAbort())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(work([&] {
        EXPECT_EQ(Find<QProgressBar>(Frame(), "progressBar").text(), "Working...");
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Escape);
    }));
    // The keys pressed before Esc are held back, and reach the sheet once Settle() lets events
    // through.
    EXPECT_TRUE(Top().Commands.empty() && Top().Keys.empty());
    Settle();
    EXPECT_THAT(Top().Commands, ElementsAre(Command::JumpToFrame));
    EXPECT_THAT(Top().Keys, testing::Contains(Qt::Key_Down));

    QWidget& cancel = Find(Frame(), "cancelWorkButton");
    EXPECT_TRUE(work([&] {
        QTest::mouseClick(window, Qt::LeftButton, {},
                          cancel.mapTo(&Frame(), cancel.rect().center()));
    }));
    EXPECT_FALSE(cancel.isVisible());
    // Esc with no work under way must not count as a cancel afterwards.
    Press(Frame(), "Esc");
    EXPECT_FALSE(mvAbort());
}

TEST_F(FrameWindow, StepsGoOnWithoutInputWaitForADialogAndEndWithEsc)
{
    Start();
    int steps = 0;
    Frame().Playback().Start([&] { return ++steps, !mvAbort(); });
    EXPECT_TRUE(WaitUntil([&] { return steps > 5; }));
    // Runs while Ask() below is waiting. The Esc is the dialog's alone: the steps stand still
    // until it closes, then go on.
    user.WillAnswer([&](QWidget& dialog) {
        const int before = steps;
        QTest::qWait(120);
        EXPECT_EQ(steps, before);
        Press(dialog, "Esc");
    });
    EXPECT_FALSE(CommonDlg("Wait").Ask());
    EXPECT_TRUE(WaitUntil([&, before = steps] { return steps > before + 5; }));
    Press(Frame(), "Esc");
    EXPECT_TRUE(WaitUntil([&] { return !Frame().Playback().IsRunning(); }));
}

TEST(RealProgram, ASecondStartEndsAtOnceUnlessTheFirstHasCrashed)
{
    StartApplication();
    // A killed run leaves its lock file behind, so finding one is not enough: it must begin with
    // the number of this process.
    const auto hasClaimed = [](const QProcess& process) {
        const QDir folder(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        const QStringList locks = folder.entryList({"CoreMovra-*.lock"});
        return !locks.isEmpty() && ReadText(folder.filePath(locks[0]).toStdString())
                                       .starts_with(std::to_string(process.processId()));
    };
    // The second round meets the lock left by the kill() of the first, and its program must still
    // be able to claim it.
    for (int run = 0; run < 2; ++run) {
        QProcess first;
        first.start(PROGRAM, {});
        ASSERT_TRUE(first.waitForStarted() && WaitUntil([&] { return hasClaimed(first); }));
        QProcess second;
        second.start(PROGRAM, {"a.tsf"});
        EXPECT_TRUE(second.waitForFinished());
        EXPECT_EQ(std::pair(second.exitStatus(), second.exitCode()),
                  std::pair(QProcess::NormalExit, 0));
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
}

} // namespace
} // namespace movra
