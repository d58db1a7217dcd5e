/*
 * Works the header band of a real sheet window with the mouse: dragging an effect by its name,
 * importing cels through a cel bank cell, choosing parameters and sliding the input panel open.
 * Each test acts through clicks, drags and posted commands, then compares the score or the view.
 * Points are computed from the window's current layout, so they follow the columns as these move
 * or scroll. Answers to dialogs and messages are queued before the action that opens them.
 */
#include "tests/xsheet/fixture.h"

#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/effects/effect_list.h"
#include "tests/support/files.h"
#include "tests/support/images.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace movra {
namespace {

// The header band of a sheet of two layers, whose first carries a glow: the camera, layer 0, the
// glow and layer 1, in a window that shows so many columns.
struct SheetHeader : SheetTest {
    explicit SheetHeader(int shownColumns = 4)
    {
        NewSheet({.Name = "header.tsf", .FrameCount = 24, .LayerCount = 2});
        // The camera counts as 0 here, so 1 is layer 0, which receives the glow.
        Sheet().cmSetCurrentLayer(1);
        // The addition is completed as a change of its own, so an Undo in a test takes back that
        // test's action and leaves the glow.
        EXPECT_TRUE(cmAddEffect(Sheet(), FourCC("GLOW")) && cmChangeUndoBuffer(Sheet()));
        Sheet().cmFitScoreWindow(shownColumns, 24, true);
        Settle();
    }

    // Columns are counted as they are visible, from the left edge of the view, and not by their
    // place in the score.
    static QPoint NameOf(int column) { return {Sheet().Layout().ColumnLeft(column) + 36, 27}; }

    static QPoint CelBankCellOf(int column)
    {
        const MvRect& cell = Sheet().Layout().CelBankCellRects[column];
        return {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    }

    static int EffectsOf(const ScoreColumn& owner)
    {
        return cmGetEffectList(Score(), owner).Count();
    }

    // Drags the glow's name by so much, a step at a time.
    static void DragGlow(QPoint by, Qt::KeyboardModifiers keys = {})
    {
        // The glow is column 2 only while it sits on layer 0, so a test that moves it has to undo
        // before dragging again.
        const QPoint from = NameOf(2);
        Drag(Sheet(), {from, from + by / 2, from + by}, keys);
    }
};

TEST_F(SheetHeader, AnEffectDraggedByItsNameMovesOrCopiesOrGoes)
{
    // Starting 36 into a column 73 wide, the pointer ends 36 + 73 + 40 = 149 from the glow's left
    // edge, just past layer 1, which ends at 146.
    DragGlow({kColumnWidth + 40, 0});
    EXPECT_EQ(EffectsOf(LayerColumn(0)), 0);
    ASSERT_EQ(EffectsOf(LayerColumn(1)), 1) << "dropped after layer 1";
    Issue(Command::Undo);
    EXPECT_EQ(EffectsOf(LayerColumn(1)), 0);
    ASSERT_EQ(EffectsOf(LayerColumn(0)), 1) << "one undo puts it back";

    DragGlow({-2 * kColumnWidth, 3}, Qt::AltModifier);
    EXPECT_EQ(EffectsOf(ScoreColumn()), 1) << "a copy after the camera";
    EXPECT_EQ(EffectsOf(LayerColumn(0)), 1);
    Issue(Command::Undo);
    EXPECT_EQ(EffectsOf(ScoreColumn()), 0);

    // Dropped beside itself, it stays, and so does the page.
    const ScoreData before = Score();
    // The picture is compared as well as the score, so a drag mark left on the page would fail the
    // test.
    const QImage shown = Sheet().grab().toImage();
    DragGlow({10, 0});
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(Sheet().grab().toImage(), shown);

    // Added to the start point, this ends more than 40 pixels beyond the right edge. Dropping
    // there asks for deletion, and only "Yes" carries it out.
    const QPoint beyond(Sheet().width() + 40, 0);
    user.WillRead("Are you sure you want to delete the effects layer Glow?", "No");
    DragGlow(beyond);
    EXPECT_EQ(EffectsOf(LayerColumn(0)), 1);
    user.WillRead("Are you sure you want to delete the effects layer Glow?", "Yes");
    DragGlow(beyond);
    EXPECT_EQ(EffectsOf(LayerColumn(0)), 0);
}

struct NarrowSheetHeader : SheetHeader {
    NarrowSheetHeader() : SheetHeader(3) {}
};

// Layer 1 is out of view until the pointer waits beside the last visible column.
TEST_F(NarrowSheetHeader, AnEffectDraggedBesideTheColumnsScrollsTheSheet)
{
    ASSERT_EQ(Sheet().Client().VisibleColumns(), 3);
    const QPoint from = NameOf(2);
    // The middle of the scroll bar strip, just right of the cells.
    const QPoint strip(Sheet().Client().cmGetScoreCellsRect().right() + kScrollBarSize / 2,
                       from.y());
    // The repeated points keep the drag going while the sheet scrolls. With four columns and room
    // for three it can move by one only, which brings layer 1 into view as the last column.
    Drag(Sheet(), {from, strip, strip, strip, strip, strip, strip, strip, strip});
    EXPECT_EQ(Sheet().Info().View.FirstColumn, 1);
    EXPECT_EQ(EffectsOf(LayerColumn(1)), 1) << "dropped after the last visible column";

    // Over the frame numbers it scrolls back.
    const QPoint left(40, from.y());
    // The glow now follows layer 1, and with the camera scrolled off it is visible column 2 again.
    // At x = 40 the pointer is left of the first column, which starts at 97 or further right.
    Drag(Sheet(), {NameOf(2), left, left, left, left, left, left, left});
    EXPECT_EQ(Sheet().Info().View.FirstColumn, 0);
}

// Cels of 8 x 6 in a folder of their own.
std::string WriteCels(const TempFolder& folder, int count)
{
    uint32_t plugIn = 0;
    EXPECT_TRUE(mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr));
    for (int i = 1; i <= count; ++i) {
        const std::string path = folder / QString::asprintf("cels/%04d.drs", i).toStdString();
        // The 48 pixels make 8 x 6, and adding i gives each cel a different colour.
        mvFilePlugInWriteImage(plugIn, path.c_str(),
                               MakeImage(8, Pixels(48, 0xFF0000FF + PixelValue(i))).Get(), 0,
                               nullptr);
    }
    // Only the first name is returned; importing it is expected to bring in the numbered files
    // after it.
    return folder / "cels/0001.drs";
}

TEST_F(SheetHeader, ShiftOnACelBankCellImportsIntoItsCelBank)
{
    const int celBank = Score().Layers[1].CelBank;
    // The two must differ at first, or the later check that the click changed the current cel bank
    // would prove nothing.
    ASSERT_NE(celBank, Score().Header.CurrentCelBank);
    const std::string first = WriteCels(files, 3);
    user.WillAnswer([&](QWidget& dialog) {
        auto& edit = Find<QLineEdit>(dialog, "fileNameEdit");
        // Without a completer, no suggestion can alter the typed path or take the Return.
        edit.setCompleter(nullptr);
        Type(edit, QString::fromStdString(first));
        Press(dialog, "Return");
    });
    Click(Sheet(), CelBankCellOf(3), Qt::ShiftModifier);
    // One file name was typed, yet all three cels arrive, and a single Undo removes them together.
    EXPECT_EQ(cmGetCelBankRecord(Score(), celBank).Cels.Size(), 3U);
    EXPECT_EQ(Score().Header.CurrentColumn, 2) << "the layer is current";
    EXPECT_EQ(Score().Header.CurrentCelBank, celBank);
    Issue(Command::Undo);
    EXPECT_EQ(cmGetCelBankRecord(Score(), celBank).Cels.Size(), 0U);

    // A file that no plug-in reads is reported, and the layer is current all the same.
    Sheet().cmSetCurrentLayer(0);
    const std::string bad = files / "bad.drs";
    WriteText(bad, "not an image");
    user.WillAnswer([&](QWidget& dialog) {
        auto& edit = Find<QLineEdit>(dialog, "fileNameEdit");
        edit.setCompleter(nullptr);
        Type(edit, QString::fromStdString(bad));
        // A click toggles the box, so it is clicked only when it is off.
        if (auto& one = Find<QAbstractButton>(dialog, "optionCheck"); !one.isChecked())
            one.click();
        Press(dialog, "Return");
    });
    user.WillRead("Unable to find the required plug-in to import the file bad.drs!");
    Click(Sheet(), CelBankCellOf(3), Qt::ShiftModifier);
    EXPECT_EQ(cmGetCelBankRecord(Score(), celBank).Cels.Size(), 0U);
    EXPECT_EQ(Score().Header.CurrentColumn, 2);
}

// After a graph drawn in InBetween Setup, the camera's menu of parameters; with the input panel
// shown, a layer's choice goes to every column.
TEST_F(SheetHeader, TheParameterCellsChooseWhatTheColumnsShow)
{
    using enum ParameterID;
    // Frames 0 to 23 are the sheet's whole length of 24.
    Sheet().cmSetScoreSelection(ScoreSelection::Of(ScoreColumn(), 0, 23));
    user.WillAnswer([](QWidget& dialog) {
        Drag(Find(dialog, "graphView"), {{60, 90}, {80, 60}, {90, 50}});
        EXPECT_TRUE(Find(dialog, "reverseButton").isEnabled()) << "a point was added";
        Click(Find(dialog, "applyButton"));
    });
    Issue(Command::InbetweenSetup);
    const auto choose = [](int column, ParameterID id) {
        // The pick has to exist before the click, which opens the menu. What it returns is the
        // entry that was checked on opening, so the first call gives the old choice, TapPositionX.
        MenuPick pick(static_cast<int>(id));
        Click(Sheet(), ToQRect(Sheet().Layout().ParameterCellRects[column]).center());
        return pick.checked;
    };
    EXPECT_EQ(choose(0, CameraRotation), static_cast<int>(TapPositionX));
    EXPECT_EQ(Score().Camera.ShownParameter, CameraRotation);
    EXPECT_EQ(Sheet().ValueEdit().text(), "0.00");

    const MvRect& button = Sheet().Layout().InputPanelButtonRect;
    Click(Sheet(), {button.Left + 30, button.Top + 7});
    choose(3, LayerScaleX);
    // The camera has no layer scale and takes its own counterpart, while both layers take the
    // chosen parameter itself.
    EXPECT_EQ(Score().Camera.ShownParameter, CameraScaleX);
    EXPECT_EQ(Score().Layers[0].ShownParameter, LayerScaleX);
    EXPECT_EQ(Score().Layers[1].ShownParameter, LayerScaleX);
}

// The button shows its bars sliding out, and only then is the panel on.
TEST_F(SheetHeader, TheInputPanelButtonSlidesBeforeThePanelChanges)
{
    struct StepCounter : QObject {
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            // Counts only the paints that come while the panel is still off. Returning false lets
            // each event go on to the window, so the slide is really drawn.
            if (event->type() == QEvent::Paint && !FindScoreWnd()->Info().IsInputPanelShown)
                ++Count;
            return false;
        }
        int Count = 0;
    } steps;
    // Paints still pending from the setup are finished first, so they are not counted as steps.
    Settle();
    Sheet().installEventFilter(&steps);
    const MvRect& button = Sheet().Layout().InputPanelButtonRect;
    Click(Sheet(), {button.Left + 30, button.Top + 7});
    Sheet().removeEventFilter(&steps);
    EXPECT_TRUE(Sheet().Info().IsInputPanelShown);
    // A lower bound, since other causes may add paints to those of the slide.
    EXPECT_GE(steps.Count, 7) << "one paint for each step";
}

} // namespace
} // namespace movra
