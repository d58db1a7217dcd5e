/*
 * Drives the stage window and the Z-view in the running program with mouse, key and command
 * events, then checks the score, the undo steps and the controls. The fixture starts the program,
 * accepts its first dialog and makes sure a stage window is open and active. A drag writes to the
 * score while it moves and forms one undo step when the button is let go. Events are delivered
 * directly, while Settle and WaitUntil let the program catch up before a test looks at fields,
 * sizes or playback. The last two tests need no window and check the panel's rules alone.
 */
#include "app/shell/window_opener.h"
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "plugin-manager/file_plug_ins.h"
#include "resources/controls/flat_button.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "tests/app/fixture.h"
#include "tests/support/files.h"
#include "tests/support/images.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace movra {
namespace {

using testing::ElementsAre;

// Presses the left button at a point, moves it through the others and lets it go at the last.
void Drag(QWidget& widget, QPoint from, const std::vector<QPoint>& path,
          Qt::KeyboardModifiers keys = {})
{
    // sendEvent returns only after the widget has handled the event, so the moves arrive one by
    // one and are not merged.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, keys);
        QApplication::sendEvent(&widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (const QPoint at : path)
        send(QEvent::MouseMove, at, Qt::LeftButton);
    // The released button is no longer among those held. An empty path releases where the press
    // was, which makes a plain click.
    send(QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::NoButton);
    Settle();
}

// A new sheet of its own window, as the program offers it at the start.
struct StageWindow : AppTest {
    StageWindow()
    {
        // The opener and the answer to the first dialog must be in place before Start, which needs
        // both to bring up the new sheet.
        opener = OpenDocumentWindow;
        user.WillAnswer([](QWidget& dialog) { Press(dialog, "Return"); });
        Start();
        // Default settings give each test the same start: a zoom of -8, the pegbar tab and the
        // move tool.
        Preferences().Windows.Stage = {};
        Preferences().Inbetween.IsInbetween = false;
        // The window may already be open after Start, so it is opened only when missing. The
        // helpers below dereference it without a check.
        if (!cmGetStageWindow()) {
            EXPECT_TRUE(cmOpenStageWindow(Frame().Playback()));
        }
        GetMDIClientWindow()->Activate(Stage());
        Settle();
    }

    StageWnd& Stage() { return *cmGetStageWindow(); }
    ScoreData& Score() { return Sheet().Score; }
    // Returns a copy, so a value taken before a drag still holds the old state afterwards.
    TapFrame TapAt(int tap, int frame = 0) { return cmGetTapFrame(Score(), tap, frame); }

    // Drags the view from its middle in steps of a few pixels.
    void DragBy(QPoint by, int steps = 4, Qt::KeyboardModifiers keys = {})
    {
        // Multiplying before dividing makes the last point exactly from + by. For {10, 5} in four
        // steps x goes 3, 5, 8, 10, so the steps are uneven but their sum is right.
        const QPoint from = Stage().ViewRect().center();
        std::vector<QPoint> path;
        for (int i = 1; i <= steps; ++i)
            path.push_back(from + by * i / steps);
        Drag(Stage(), from, path, keys);
    }
};

TEST_F(StageWindow, MovesThePegbarByTheZoomAndUndoesTheDragAtOnce)
{
    const TapFrame before = TapAt(0);
    DragBy({10, 5});
    // The stage is at 1:8, so 10 and 5 pixels are 80 and 40 units.
    EXPECT_EQ(TapAt(0).PositionX, before.PositionX + 80);
    EXPECT_EQ(TapAt(0).PositionY, before.PositionY + 40);
    EXPECT_TRUE(Sheet().IsModified);
    EXPECT_EQ(Find<QLineEdit>(Stage(), "stageField0").text(),
              QString::number(before.PositionX + 80, 'f', 2));

    // A single undo takes back all four moves of the drag.
    Issue(Command::Undo);
    EXPECT_EQ(TapAt(0), before);
}

// With inbetweening on, each drag sets a key at its frame, and the frames between two keys are
// calculated without getting keys of their own.
TEST_F(StageWindow, WithInbetweenOnFillsTheFramesBetweenTwoDrags)
{
    Preferences().Inbetween.IsInbetween = true;
    const double start = TapAt(0).PositionX;
    DragBy({10, 0});
    cmGetScoreWindow()->GoToFrame(10);
    DragBy({10, 0});
    EXPECT_EQ(TapAt(0, 0).PositionXKey, KeyFlag::Continuous);
    EXPECT_EQ(TapAt(0, 10).PositionXKey, KeyFlag::Continuous);
    EXPECT_EQ(TapAt(0, 0).PositionX, start + 80);
    // The second drag adds 80 to a frame that already stood at start + 80, so the first drag had
    // carried its value on to later frames.
    EXPECT_EQ(TapAt(0, 10).PositionX, start + 160);
    EXPECT_GT(TapAt(0, 5).PositionX, start + 80);
    EXPECT_LT(TapAt(0, 5).PositionX, start + 160);
    EXPECT_EQ(TapAt(0, 5).PositionXKey, KeyFlag::None);
}

TEST_F(StageWindow, OnTheLayerTabMovesTheCameraInItsPegbarsUnits)
{
    TapFrame tap = TapAt(0);
    // The pegbar is twice as wide, so 10 pixels at 1:8 are 80 / 2 = 40 of the camera's units.
    tap.ScaleX = 200;
    cmSetTapFrame(Score(), 0, 0, tap);
    // The click falls on the layer tab at the top of the window, as the next line confirms.
    Click(Stage(), {80, 12});
    ASSERT_EQ(Preferences().Windows.Stage.TabMode, StageTab::Layer);
    EXPECT_FALSE(Find(Stage(), "stageField2").isVisible());

    const double camera = cmGetCameraFrame(Score(), 0).PositionX;
    DragBy({10, 0});
    EXPECT_EQ(cmGetCameraFrame(Score(), 0).PositionX, camera + 40);
    // On this tab the drag belongs to the camera; its pegbar must stay as set.
    EXPECT_EQ(TapAt(0), tap);
}

TEST_F(StageWindow, ScalesAndRotatesWithTheirTools)
{
    Click(Find(Stage(), "stageButton4011"));
    ASSERT_EQ(Preferences().Windows.Stage.Tool, StageTool::Scale);
    DragBy({16, 0});
    // 16 pixels at 3.2 a percent are 5. They arrive in steps of 4 pixels, so this also needs the
    // remainders to be carried.
    EXPECT_EQ(TapAt(0).ScaleX, 105);
    EXPECT_EQ(TapAt(0).ScaleY, 105);

    Click(Find(Stage(), "stageButton4012"));
    DragBy({-30, 7});
    // One degree a pixel along x; the 7 pixels down have no effect.
    EXPECT_EQ(TapAt(0).RotationZ, -30);
    Issue(Command::Undo);
    EXPECT_EQ(TapAt(0).RotationZ, 0);
    // The undo takes back the rotation only, since the scaling was a drag of its own.
    EXPECT_EQ(TapAt(0).ScaleX, 105);
}

TEST_F(StageWindow, ItsDisplayButtonsFollowTheDisplayCommands)
{
    const auto isDown = [&](const char* button) {
        // The state is a set of bits, so the pressed bit is masked out before the test.
        return (mvwGetFlatButtonState(Find<FlatButton>(Stage(), button)) & kButtonDown) != 0;
    };
    Issue(Command::ShowImage);
    EXPECT_TRUE(isDown("stageButton4040"));
    Issue(Command::ShowOutline);
    // Image and outline exclude each other, so choosing one must also raise the other's button.
    EXPECT_FALSE(isDown("stageButton4040"));
    EXPECT_TRUE(isDown("stageButton4041"));
    Issue(Command::BasicView);
    EXPECT_FALSE(isDown("stageButton4041"));
}

// Sends its own events instead of using DragBy, because Shift has to go down and up while the
// mouse button is held.
TEST_F(StageWindow, ShiftLetGoWithoutAMoveSnapsScaleYToScaleXInTheSameUndo)
{
    Click(Find(Stage(), "stageButton4011"));
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, Stage().mapToGlobal(at), Qt::LeftButton, held, keys);
        QApplication::sendEvent(&Stage(), &event);
    };
    const auto shift = [&](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(&Stage(), &event);
    };
    const QPoint from = Stage().ViewRect().center();
    mouse(QEvent::MouseButtonPress, from, {});
    shift(QEvent::KeyPress);
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, from + QPoint(4 * step, 0), Qt::ShiftModifier);
    EXPECT_EQ(TapAt(0).ScaleX, 105);
    // With Shift held each axis scales by itself, and the pointer has not moved up or down, so
    // ScaleY is still 100.
    EXPECT_EQ(TapAt(0).ScaleY, 100);
    shift(QEvent::KeyRelease);
    // No mouse move follows the key's release; the key event alone must make ScaleY follow ScaleX.
    EXPECT_EQ(TapAt(0).ScaleY, 105);
    mouse(QEvent::MouseButtonRelease, from + QPoint(16, 0), {});
    Settle();

    Issue(Command::Undo);
    // One undo restores both scales, so the change on releasing Shift belongs to the same step as
    // the drag.
    EXPECT_EQ(TapAt(0).ScaleX, 100);
    EXPECT_EQ(TapAt(0).ScaleY, 100);
}

TEST_F(StageWindow, ASheetThatCannotBeEditedStaysAsItIs)
{
    Sheet().IsEditable = false;
    DragBy({10, 10});
    // Compares with a new score's defaults, which holds because nothing has changed this sheet
    // before.
    EXPECT_EQ(TapAt(0), cmGetTapFrame(cmNewScoreData({}), 0, 0));
    EXPECT_FALSE(Sheet().IsModified);
    // Zooming changes only the view, so it still works.
    Preferences().Windows.Stage.Tool = StageTool::Zoom;
    // A drag of no distance is a click, which takes the zoom one step from -8 to -4.
    DragBy({0, 0}, 1);
    EXPECT_EQ(Preferences().Windows.Stage.Zoom, -4);
}

TEST_F(StageWindow, ZoomsAboutTheViewsMiddleAndSaysSoInTheTitle)
{
    Issue(Command::StageZoomIn);
    EXPECT_EQ(Preferences().Windows.Stage.Zoom, -4);
    EXPECT_TRUE(Stage().windowTitle().endsWith("(1:4)"));
    const double start = TapAt(0).PositionX;
    DragBy({10, 0});
    // At 1:4 the same 10 pixels are worth 40 units, half of what they are at 1:8.
    EXPECT_EQ(TapAt(0).PositionX, start + 40);
    // Two of these four steps lead from -4 over -2 to 1; the others find no closer zoom and change
    // nothing.
    for (int i = 0; i < 4; ++i)
        Issue(Command::StageZoomIn);
    EXPECT_EQ(Preferences().Windows.Stage.Zoom, 1);
}

TEST_F(StageWindow, FramesGrowNoLargerAndShrinkNoSmallerThanTheirWindows)
{
    QWidget& frame = *Stage().parentWidget();
    const QMargins margins = GetMDIClientWindow()->FrameMargins();
    // One size lies above the largest allowed and one below the smallest, and the width of 1000
    // only tells the two cases apart.
    for (const QSize asked : {QSize(5000, 5000), QSize(10, 10)}) {
        frame.resize(asked);
        Settle();
        const QSize bound = asked.width() > 1000 ? Stage().maximumSize() : Stage().minimumSize();
        EXPECT_EQ(Stage().size(), bound);
        // The frame must shrink back around its window, or a gap would stay between them.
        EXPECT_EQ(frame.size(), bound.grownBy(margins));
    }
    // A closer zoom lets it grow.
    const QSize most = Stage().maximumSize();
    Issue(Command::StageZoomIn);
    frame.resize(5000, 5000);
    Settle();
    EXPECT_GT(Stage().width(), most.width());
    EXPECT_EQ(frame.size(), Stage().size().grownBy(margins));

    // The Z-view has one width, and rows for its pegbars.
    ASSERT_TRUE(cmOpenZViewWindow(Frame().Playback()));
    Settle();
    ZViewWnd& zView = *cmGetZViewWindow();
    for (const QSize asked : {QSize(5000, 5000), QSize(10, 10)}) {
        zView.parentWidget()->resize(asked);
        Settle();
        EXPECT_EQ(zView.parentWidget()->size(), zView.size().grownBy(margins));
        EXPECT_EQ(zView.size(), asked.width() > 1000 ? zView.maximumSize() : zView.minimumSize());
    }
}

TEST_F(StageWindow, PlaysInALoopUntilEscape)
{
    // Starts late in the sheet, so that playing forward reaches frame 1 only by going round from
    // the end.
    cmGetScoreWindow()->GoToFrame(46);
    Issue(Command::StagePlay);
    ASSERT_TRUE(Frame().Playback().IsRunning());
    EXPECT_FALSE(Find(Stage(), "stageButton1030").isEnabled());
    EXPECT_TRUE(WaitUntil([&] { return Score().Header.CurrentFrame == 1; }));
    Press(Frame(), "Esc");
    // The key only asks for a stop, so the test waits for the playback to end before it looks at
    // the button.
    EXPECT_TRUE(WaitUntil([&] { return !Frame().Playback().IsRunning(); }));
    Settle();
    EXPECT_TRUE(Find(Stage(), "stageButton1030").isEnabled());
}

// Each frame's picture is composed while the playback waits for its next step, and hears Esc first.
TEST_F(StageWindow, EscapeStopsThePlaybackOfPicturesToo)
{
    // A cel for the picture to show.
    TempFolder folder;
    uint32_t plugIn = 0;
    // Writes a real file of 8 x 8 opaque black pixels, because drawing the picture has to read the
    // cel from disk.
    ASSERT_TRUE(mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr) &&
                mvFilePlugInWriteImage(plugIn, (folder / "a.drs").c_str(),
                                       MakeImage(8, Pixels(64, MV_PIXEL_ALPHA)).Get(), 0, nullptr));
    Score().CelBanks[0].Folder = folder / "";
    CelRecord& cel = Score().CelBanks[0].Cels.Edit().emplace_back();
    cel = {.FileName = "a.drs", .Width = 8, .Height = 8, .Thumbnail = {}};
    // All cells of the layer get the cel, so that each frame played has a picture to compose.
    for (LayerCell& cell : Score().Layers[0].Cells.Edit())
        cell.Cel = 1;
    Issue(Command::ShowImage);
    ASSERT_NE(Preferences().Windows.Stage.ShowMode & kShowImage, 0);
    Issue(Command::StagePlay);
    ASSERT_TRUE(Frame().Playback().IsRunning());
    // Reaching frame 2 shows that playback goes on while pictures are drawn, before Esc is tried.
    EXPECT_TRUE(WaitUntil([&] { return Score().Header.CurrentFrame == 2; }));
    Press(Frame(), "Esc");
    EXPECT_TRUE(WaitUntil([&] { return !Frame().Playback().IsRunning(); }));
    // A cel that could not be read would leave an error here.
    EXPECT_EQ(cmGetErrorID(), Message::None);
}

TEST_F(StageWindow, TheZViewSetsAPegbarsDepthAtTheCurrentFrame)
{
    ASSERT_TRUE(cmOpenZViewWindow(Frame().Playback()));
    Settle();
    ZViewWnd& zView = *cmGetZViewWindow();
    // The sum is 120, a height within the row of pegbar 1.
    const int row = 74 + 30 + 16;
    const TapFrame camera = TapAt(0);
    Drag(zView, {200, row}, {{300, row}, {376, row}});
    const ZViewRange range = cmCalcZViewRange(Score(), 0);
    // The drag ends at x = 376, the right end of the track, which stands for the top of the range.
    EXPECT_EQ(TapAt(1).PositionZ, range.Maximum);
    EXPECT_EQ(TapAt(0), camera);
    // Dragging a knob changes that pegbar's depth without making it the current one.
    EXPECT_EQ(Score().Header.CurrentTap, 0);
    // With the frame being typed, a key button does nothing, and leaves the drag to be undone.
    zView.cmFocusZViewField(1);
    Click(Find(zView, "zViewButton1040"));
    Issue(Command::Undo);
    EXPECT_EQ(TapAt(1).PositionZ, 0);

    // Outside the track nothing happens.
    Drag(zView, {30, row}, {{300, row}});
    // The press at x = 30 is left of the track, so the drag does not take hold even when the
    // pointer later passes over it.
    EXPECT_EQ(TapAt(1).PositionZ, 0);
}

TEST_F(StageWindow, AValueFieldShowsItsSelectionOnlyWhileItHasTheFocus)
{
    ASSERT_TRUE(cmOpenZViewWindow(Frame().Playback()));
    Settle();
    ZViewWnd& zView = *cmGetZViewWindow();
    auto& stageField = Find<QLineEdit>(Stage(), "stageField0");
    auto& zField = Find<QLineEdit>(zView, "zViewDepth");
    // The main window must be active, or no field could hold the keyboard focus.
    Frame().activateWindow();
    GetMDIClientWindow()->Activate(Stage());
    Stage().cmFocusStageField(StageField::PositionX);
    Settle();
    EXPECT_EQ(stageField.selectedText(), stageField.text());
    EXPECT_FALSE(zField.hasSelectedText());

    GetMDIClientWindow()->Activate(zView);
    zView.cmFocusZViewField(0);
    // A refresh rewrites the fields of both windows and must not bring a selection back to the one
    // without focus.
    RefreshViews(SheetChange::Values);
    Settle();
    EXPECT_FALSE(stageField.hasSelectedText());
    EXPECT_EQ(zField.selectedText(), zField.text());

    GetMDIClientWindow()->Activate(Stage());
    Settle();
    // Activating the stage window is enough to return the focus to its last field, with the text
    // selected again.
    EXPECT_TRUE(stageField.hasFocus());
    EXPECT_EQ(stageField.selectedText(), stageField.text());
    EXPECT_FALSE(zField.hasSelectedText());
}

TEST_F(StageWindow, TheSelectorsChooseFromTheSheetsMenus)
{
    // Puts a second object on the camera's pegbar, which is what the bold items of the layer menu
    // are checked for.
    Score().Layers[1].Tap = 0;
    Click(Stage(), {80, 12});
    {
        // The pick must exist before the click opens the menu. It chooses item 2 and records which
        // items were checked and bold; the block ends it before the next one.
        MenuPick pick(2);
        Click(Find(Stage(), "stageButton1010"));
        EXPECT_EQ(pick.checked, 0);
        EXPECT_THAT(pick.bold, ElementsAre(0, 2));
    }
    EXPECT_EQ(Score().Header.CurrentColumn, 2);

    ASSERT_TRUE(cmOpenZViewWindow(Frame().Playback()));
    Settle();
    {
        MenuPick pick(1);
        Click(Find(*cmGetZViewWindow(), "zViewButton1010"));
        EXPECT_EQ(pick.checked, 0);
    }
    EXPECT_EQ(Score().Header.CurrentTap, 1);
}

TEST_F(StageWindow, TheFrameButtonsStepAndStayAtEitherEnd)
{
    ASSERT_TRUE(cmOpenZViewWindow(Frame().Playback()));
    Settle();
    QWidget& zView = *cmGetZViewWindow();
    const int last = Score().Header.FrameCount - 1;
    // With fewer frames, going on to frame 2 would already touch the end and the steps would prove
    // less.
    ASSERT_GT(last, 2);
    // Each row gives a window, a button and the frame expected after the click. The rows build on
    // one another, as each starts from the frame the last one left, and they mix both windows
    // because these share the current frame.
    const struct {
        QWidget& Window;
        const char* Button;
        int Frame;
    } steps[] = {{Stage(), "stageButton1032", 0},    {Stage(), "stageButton1033", 1},
                 {zView, "zViewButton1033", 2},      {zView, "zViewButton1032", 1},
                 {Stage(), "stageButton1035", last}, {Stage(), "stageButton1033", last},
                 {zView, "zViewButton1033", last},   {zView, "zViewButton1034", 0},
                 {zView, "zViewButton1032", 0}};
    for (const auto& [window, button, frame] : steps) {
        Click(Find(window, button));
        EXPECT_EQ(Score().Header.CurrentFrame, frame) << button;
    }
}

TEST_F(StageWindow, TheFrameSliderGoesToTheFrameUnderItsKnob)
{
    const int last = Score().Header.FrameCount - 1;
    ASSERT_GT(last, 2);
    // 900 lies far beyond the end of the track, so the knob stops at the last frame; x = 44 below
    // is its left end.
    Drag(Stage(), {100, 125}, {{250, 125}, {900, 125}});
    EXPECT_EQ(Score().Header.CurrentFrame, last);
    Drag(Stage(), {300, 125}, {{44, 125}});
    EXPECT_EQ(Score().Header.CurrentFrame, 0);
}

TEST(StagePanel, DisplayModesExcludeTheirPartners)
{
    // Each row starts from the mode the last one gave. Outline replaces image, keyframes replace
    // all frames, and a second ShowKeyframes switches them off but keeps the path and the outline.
    const std::vector<std::pair<Command, int>> steps = {
        {Command::ShowImage, kShowImage},
        {Command::ShowOutline, kShowOutline},
        {Command::ShowAllFrames, kShowOutline | kShowAllFrames},
        {Command::ShowKeyframes, kShowOutline | kShowKeyframes},
        {Command::ShowFramePath, kShowOutline | kShowKeyframes | kShowFramePath},
        {Command::ShowKeyframes, kShowOutline | kShowFramePath},
        {Command::BasicView, 0},
    };
    int mode = 0;
    for (const auto& [command, expected] : steps) {
        mode = cmNextShowMode(mode, command);
        EXPECT_EQ(mode, expected) << static_cast<int>(command);
    }
}

TEST(StagePanel, TabSkipsPositionZOnTheLayerTab)
{
    std::vector<StageField> forward;
    // Eight fields make the round, so nine entries show that it closes at PositionX again.
    for (StageField field = StageField::PositionX; forward.size() < 9;
         field = cmStageNextField(field, true, false))
        forward.push_back(field);
    EXPECT_THAT(forward,
                ElementsAre(StageField::PositionX, StageField::PositionY, StageField::ScaleX,
                            StageField::ScaleY, StageField::Rotation, StageField::CenterX,
                            StageField::CenterY, StageField::Frame, StageField::PositionX));
    EXPECT_EQ(cmStageNextField(StageField::PositionX, false, true), StageField::Frame);
    // With the last argument true, as on the pegbar tab, PositionZ takes its place after
    // PositionY.
    EXPECT_EQ(cmStageNextField(StageField::PositionY, true, true), StageField::PositionZ);
}

} // namespace
} // namespace movra
