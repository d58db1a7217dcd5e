/*
 * Drives the x-sheet window as a user would, with clicks, keys and menu commands, and checks the
 * score, the selection, the titles and the windows that result. A test opens a sheet with NewSheet
 * or Start, sends its input and reads the state back through Sheet() and Score(). Dialogs and
 * message boxes open while a command runs, so their answers are given to the user object before
 * the command is issued, in the order in which the boxes will appear.
 */
#include "tests/xsheet/fixture.h"

#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/file/score_files.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QTest>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

std::vector<uint32_t> CelsOf(const ScoreData& score, int layer, int count)
{
    std::vector<uint32_t> cels;
    for (int frame = 0; frame < count; ++frame)
        cels.push_back(cmGetLayerCell(score, layer, frame).Cel);
    return cels;
}

TEST_F(SheetTest, TheCommandLineOpensASheetInAWindowThatCommandsMean)
{
    const std::string path = SAMPLE_SHEET;
    Start({path});
    ScoreWnd& sheet = Sheet();
    EXPECT_EQ(cmGetScoreWindow(), &sheet);
    EXPECT_EQ(sheet.windowTitle(), "Crane.tsf");
    EXPECT_EQ(sheet.Info().Path, path);
    EXPECT_FALSE(sheet.Info().IsModified);
    // The camera's column shows its pegbar's Position X, and the value box the anchor's.
    EXPECT_EQ(sheet.ValueEdit().text(), "520.00");
}

TEST_F(SheetTest, CelNumbersTypedDownAColumnCanBeUndoneAndSurviveSaveAndOpen)
{
    NewSheet({.Name = "typed.tsf", .FrameCount = 24, .LayerCount = 2});
    Click(Sheet(), CellPoint(1, 0));
    for (const char* cel : {"3", "3", "5"})
        Enter(cel);
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 5, 0));
    // Entering a number also moves the selection one frame down, so three entries from frame 0 end
    // on frame 3.
    EXPECT_EQ(Sheet().Info().View.Selection.AnchorFrame, 3);

    Issue(Command::Undo);
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 0, 0));
    EXPECT_EQ(Sheet().Info().View.Selection.AnchorFrame, 2);
    // The second Undo takes back the first and the 5 returns; it does not go a further entry back.
    Issue(Command::Undo);
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 5, 0));

    // The windows that show the sheet learn its new name.
    struct Follower : MDIChildWnd {
        Follower() : MDIChildWnd(MDIChildKind::Stage, {}) {}
        void Refresh(SheetChange change) override { Changes.push_back(change); }
        std::vector<SheetChange> Changes;
    };
    auto follower = std::make_unique<Follower>();
    // Taken before the window is handed over, since the pointer is empty after the move. The
    // reference holds for as long as the client keeps the window.
    auto& changes = follower->Changes;
    GetMDIClientWindow()->Add(std::move(follower), {400, 0, 100, 100});
    GetMDIClientWindow()->Activate(Sheet());
    const std::string path = files / "typed again.tsf";
    user.WillAnswer([&](QWidget& dialog) {
        auto& name = Find<QLineEdit>(dialog, "fileNameEdit");
        // Without its completer the name box takes the path just as it is typed, and Return goes
        // to the dialog and not to a list of suggestions.
        name.setCompleter(nullptr);
        Type(name, QString::fromStdString(path));
        Press(dialog, "Return");
    });
    // Forgets the refreshes that came before, so that what is found afterwards comes from the
    // save.
    changes.clear();
    Issue(Command::SaveAs);
    EXPECT_EQ(Sheet().windowTitle(), "typed again.tsf");
    EXPECT_THAT(changes, testing::Contains(SheetChange::Everything));
    EXPECT_FALSE(Sheet().Info().IsModified);
    // Saved, it closes without asking; changed, it asks.
    Issue(Command::Close);
    EXPECT_EQ(FindScoreWnd(), nullptr);
    ASSERT_TRUE(cmCreateNewScore({}, path, true));
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 5, 0));
    Click(Sheet(), CellPoint(1, 3));
    Enter("7");
    // Cancel must keep the window open, which the next assertion needs, and No closes it without
    // saving.
    user.WillRead("Save changes to typed again.tsf?", "Cancel");
    Issue(Command::Close);
    ASSERT_NE(FindScoreWnd(), nullptr);
    user.WillRead("Save changes to typed again.tsf?", "No");
    Issue(Command::Close);
    EXPECT_EQ(FindScoreWnd(), nullptr);
}

TEST_F(SheetTest, ClicksBeyondTheLastFrameOrColumnTouchNothing)
{
    ScoreWnd& sheet = NewSheet({.Name = "small.tsf", .FrameCount = 4, .LayerCount = 1});
    // Column 0 is the camera's and column 1 the only layer's. This valid click gives the later
    // ones, past the last column and past the fourth frame, a selection that they could spoil.
    Click(sheet, CellPoint(1, 2));
    const ScoreSelection selected = sheet.Info().View.Selection;
    EXPECT_EQ(selected, ScoreSelection::Of(LayerColumn(0), 2, 2));
    Click(sheet, CellPoint(2, 1));
    Click(sheet, CellPoint(1, 6));
    EXPECT_EQ(sheet.Info().View.Selection, selected);
}

TEST_F(SheetTest, ArrowsMoveTheSelectionAndShiftWidensIt)
{
    ScoreWnd& sheet = NewSheet({.Name = "keys.tsf", .FrameCount = 10, .LayerCount = 3});
    const auto selection = [&] { return sheet.Info().View.Selection; };
    Press(sheet.ValueEdit(), "Left");
    EXPECT_EQ(selection(), ScoreSelection()) << "The camera's column is the first.";
    Press(sheet.ValueEdit(), "Right Shift+Down Shift+Down Shift+Right");
    EXPECT_EQ(selection(), (ScoreSelection{0, 1, 0, 2, kNone, ColumnOwner::Layer}));
    EXPECT_EQ(cmGetCellFlags(selection(), LayerColumn(1), 2), kCellIsSelected);

    // A block moves whole, and stops with its end on the last frame.
    for (int i = 0; i < 12; ++i)
        Press(sheet.ValueEdit(), "Down");
    // Frames 0 to 2 reach 7 to 9 after seven presses, and the other five change nothing. The
    // height of the block is kept, but its two layers have narrowed to the anchor's.
    EXPECT_EQ(selection(), ScoreSelection::Of(LayerColumn(0), 7, 9));
    Press(sheet.ValueEdit(), "Right Right Right");
    EXPECT_EQ(selection(), ScoreSelection::Of(LayerColumn(2), 7, 9));

    Issue(Command::SelectAll);
    EXPECT_EQ(selection(), (ScoreSelection{0, 2, 0, 9, kNone, ColumnOwner::Layer}));
    // Back on the camera's column, where further presses stop, SelectAll takes that column alone
    // and not the layers.
    Press(sheet.ValueEdit(), "Left Left Left");
    Issue(Command::SelectAll);
    EXPECT_EQ(selection(), ScoreSelection::Of(ScoreColumn(), 0, 9));
}

// Records what a widget was asked to paint.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }
    QRegion Area;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Area += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints as usual while it is watched.
        return false;
    }
};

TEST_F(SheetTest, AMoveOfTheCurrentFrameRepaintsTheRowThatItLeaves)
{
    ScoreWnd& sheet = NewSheet({.Name = "steps.tsf", .FrameCount = 24, .LayerCount = 1});
    sheet.cmSetCurrentFrame(2);
    // Paints what is still waiting before the watcher is installed. Otherwise the first drawing of
    // the window would count as painted area, and row 9 would be in it.
    Settle();
    PaintedArea painted(sheet);
    sheet.cmSetCurrentFrame(5);
    Settle();
    const auto frameNumber = [](int row) { return QPoint(60, RowTop(row) + 7); };
    EXPECT_TRUE(painted.Area.contains(frameNumber(2))) << "The old frame would stay inverted.";
    EXPECT_TRUE(painted.Area.contains(frameNumber(5)));
    // A row that the current frame neither left nor entered stays unpainted, so redrawing the
    // whole window would fail here.
    EXPECT_FALSE(painted.Area.contains(frameNumber(9)));
}

TEST_F(SheetTest, AFrameMarkerIsReachedWithItsDigitAndTwoSelectBetweenThem)
{
    ScoreWnd& sheet = NewSheet({.Name = "marks.tsf", .FrameCount = 200, .LayerCount = 1});
    sheet.cmSetCurrentFrame(150);
    sheet.cmSetFrameMarker(3, true);
    sheet.cmSetCurrentFrame(20);
    sheet.cmSetFrameMarker(5, true);
    // Marker 3 leaves frame 150 for frame 20 and drives marker 5 off it. Marker 5 is then set at
    // 150, so the two end up 130 frames apart.
    sheet.cmSetFrameMarker(3, true);
    EXPECT_EQ(Score().Header.Markers[5], kNone) << "One frame has one marker.";
    sheet.cmSetCurrentFrame(150);
    sheet.cmSetFrameMarker(5, true);

    Press(sheet.ValueEdit(), "Shift+5");
    const int middle = sheet.Client().VisibleRows() / 2;
    EXPECT_EQ(sheet.Info().View.FirstFrame, 150 - middle);
    Click(sheet, CellPoint(1, 0));
    // keyPress sends no release, so 3 is still down when 5 arrives. That makes the pair select
    // from frame 20 to frame 150 instead of jumping to one marker after the other.
    QTest::keyPress(&sheet.ValueEdit(), Qt::Key_3, Qt::ShiftModifier);
    QTest::keyPress(&sheet.ValueEdit(), Qt::Key_5, Qt::ShiftModifier);
    EXPECT_EQ(sheet.Info().View.Selection, ScoreSelection::Of(LayerColumn(0), 20, 150));
}

TEST_F(SheetTest, RevertReadsTheFileAgainUnlessItHasGone)
{
    const std::string path = files / "revert.tsf";
    ASSERT_TRUE(
        cmWriteScoreFile(cmNewScoreData({.Name = "revert.tsf", .LayerCount = 1}), path, {}));
    Start({path});
    Click(Sheet(), CellPoint(1, 0));
    Enter("4");
    user.WillRead("Ignore all changes to the x-sheet and revert to its last saved version?", "No");
    Issue(Command::Revert);
    EXPECT_EQ(cmGetLayerCell(Score(), 0, 0).Cel, 4U);

    user.WillRead("Ignore all changes to the x-sheet and revert to its last saved version?", "Yes");
    Issue(Command::Revert);
    // The sheet that was read again takes the place of the old one and does not open beside it.
    EXPECT_EQ(EnumScoreWindows().size(), 1U);
    EXPECT_EQ(cmGetLayerCell(Score(), 0, 0).Cel, 0U);
    EXPECT_FALSE(Sheet().Info().IsModified);

    Click(Sheet(), CellPoint(1, 0));
    Enter("4");
    // With the file gone, the user's Yes leads to a second box, and the edited sheet must survive:
    // its 4 is still there afterwards.
    std::filesystem::remove(path);
    user.WillRead("Ignore all changes to the x-sheet and revert to its last saved version?", "Yes");
    user.WillRead("Failed to open the x-sheet!");
    Issue(Command::Revert);
    EXPECT_EQ(cmGetLayerCell(Score(), 0, 0).Cel, 4U);
}

TEST_F(SheetTest, SaveAsStartsInTheFolderLastSavedInNotTheSheets)
{
    const std::string path = files / "opened/a.tsf";
    std::filesystem::create_directories(files / "opened");
    std::filesystem::create_directories(files / "saved");
    ASSERT_TRUE(cmWriteScoreFile(cmNewScoreData({.Name = "a.tsf"}), path, {}));
    Start({path});
    Preferences().FileDialogs.SaveScoreInitialDir = files / "saved";
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).directory().absolutePath().toStdString(),
                  files / "saved");
        Press(dialog, "Esc");
    });
    Issue(Command::SaveAs);
    EXPECT_EQ(Sheet().Info().Path, path);
}

TEST_F(SheetTest, ASheetKeptFarOffOpensWhereItsWindowCanBeSeen)
{
    const std::string path = files / "far.tsf";
    for (const ScoreWindowValues place : {ScoreWindowValues{.PosX = 5000, .PosY = 4000},
                                          ScoreWindowValues{.PosX = -300, .PosY = 20}}) {
        ASSERT_TRUE(cmWriteScoreFile(cmNewScoreData({.Name = "far.tsf"}), path, place));
        Start({path});
        // The parent is the subwindow with its title bar, and its geometry is measured in the
        // client's viewport, the same coordinates as the rectangle that it is compared with.
        const QRect frame = Sheet().parentWidget()->geometry();
        EXPECT_TRUE(GetMDIClientWindow()->viewport()->rect().intersects(frame)) << frame.x();
        EXPECT_GE(frame.left(), 0);
    }
}

TEST_F(SheetTest, ASceneFolderOpensEachOfItsSheets)
{
    NewSheet();
    for (const char* name : {"b.tsf", "a.tsf"})
        ASSERT_TRUE(cmWriteScoreFile(cmNewScoreData({.Name = name}), files / name, {}));
    // The dialog opens in the folder that was chosen last, which is chosen again.
    const auto choose = [](const std::string& folder) {
        // Runs when choose is called, before the dialog opens and reads the folder. The handler
        // that is returned only presses OK.
        Preferences().FileDialogs.OpenProjectInitialDir = folder;
        return [](QWidget& dialog) { Click(Find(dialog, "okButton")); };
    };
    user.WillAnswer(choose(files / ""));
    Issue(Command::OpenSceneFolder);
    // The sheets may still be opening when the command returns, so the test waits for three: the
    // new one and the two files.
    ASSERT_TRUE(WaitUntil([] { return EnumScoreWindows().size() == 3; }));
    EXPECT_EQ(Sheet().windowTitle(), "b.tsf");

    user.WillAnswer(choose(files / "empty/"));
    user.WillRead("Failed to open the scene folder!");
    Issue(Command::OpenSceneFolder);
}

TEST_F(SheetTest, TheOfferOfANewSheetDeclinedOpensNoWindow)
{
    // Start without a path makes the offer itself, so the answer has to be ready before it.
    user.WillAnswer([](QWidget& dialog) { Press(dialog, "Esc"); });
    Start({});
    EXPECT_EQ(GetActiveMDIChild(), nullptr);
}

} // namespace
} // namespace movra
