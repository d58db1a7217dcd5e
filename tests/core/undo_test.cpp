/*
 * Commits edits to the undo buffer and steps through them, reading the first cel and the modified
 * mark after a step. The history is one step deep: cmUndo swaps the sheet with the state kept, so
 * a second undo acts as a redo. The view goes back and forth with the score, while the name, the
 * current position and some settings stay.
 */
#include "tests/core/fixture.h"
#include "utility/image/image.h"

namespace movra {
namespace {

struct Undo : CoreTest {
    void Edit(uint32_t cel)
    {
        Expose(LayerColumn(0), {cel});
        ASSERT_TRUE(cmChangeUndoBuffer(window));
    }

    // The first cel, and a star if the sheet is modified.
    std::string AfterUndo()
    {
        EXPECT_TRUE(cmUndo(window));
        return std::to_string(Cels(LayerColumn(0), 1)[0]) + (sheet.IsModified ? "*" : "");
    }
};

TEST_F(Undo, GoesBackOneEditAndForwardAgain)
{
    EXPECT_EQ(AfterUndo(), "0");
    EXPECT_EQ(window.Refreshes, 0);

    sheet.View = {1, 5, ScoreSelection::Of(LayerColumn(0), 6, 7)};
    const ScoreView edited = sheet.View;
    Edit(1);
    EXPECT_EQ(AfterUndo(), "0");
    EXPECT_EQ(sheet.View, ScoreView());
    EXPECT_EQ(AfterUndo(), "1*");
    EXPECT_EQ(sheet.View, edited);
    EXPECT_EQ(window.Refreshes, 2);

    Edit(2);
    EXPECT_EQ(AfterUndo(), "1*");
    // This edit starts from 1, the state just restored, so undoing it gives 1 and the undone 2 is
    // gone.
    Edit(3);
    EXPECT_EQ(AfterUndo(), "1*");
}

TEST_F(Undo, PastASaveTheSheetDiffersFromItsFile)
{
    Edit(1);
    cmSetScoreSaved(window);
    EXPECT_EQ(AfterUndo(), "0*");
    EXPECT_EQ(AfterUndo(), "1");
    Edit(2);
    EXPECT_EQ(AfterUndo(), "1");
}

TEST_F(Undo, AChangeOfSettingsEndsTheHistory)
{
    Edit(1);
    // After this, cmUndo still returns true but has no state to go back to.
    cmResetUndoBuffer(window);
    cmSetScoreModified(window);
    EXPECT_EQ(AfterUndo(), "1*");
    Edit(2);
    EXPECT_EQ(AfterUndo(), "1*");
}

TEST_F(Undo, KeepsWhatIsNotUndoneInsideTheRestoredSheet)
{
    ScoreData expected = score;
    score = NewSheet(40, 5);
    score.Header.CameraWidth = 100;
    score.Sound = {"/take.wav", true};
    cmChangeUndoBuffer(window);
    ScoreHeader& header = score.Header;
    header.Name = "renamed.tsf";
    header.CurrentFrame = 39;
    header.CurrentColumn = header.CurrentTap = 5;
    header.CurrentCelBank = 1;
    score.Composite.BackColor = 7;
    sheet.RenderScroll = {9, 9};

    ASSERT_TRUE(cmUndo(window));
    // What was set after the commit survives the undo, fitted into the smaller sheet: frame 39
    // becomes 25, and column and tap 5 become 3.
    expected.Header.Name = "renamed.tsf";
    expected.Header.CurrentFrame = 25;
    expected.Header.CurrentColumn = expected.Header.CurrentTap = 3;
    expected.Header.CurrentCelBank = 1;
    expected.Composite.BackColor = 7;
    expected.Sound.IsColumnShown = true;
    EXPECT_EQ(score, expected);
    EXPECT_EQ(mvImageGetWidthDirect(sheet.RenderImage.Get()), 720);
    EXPECT_EQ(sheet.RenderScroll.X, 0);

    const MemHandle image = sheet.RenderImage.Get();
    Edit(1);
    cmUndo(window);
    // The camera size is the same on both sides of this undo, so the render image is kept and not
    // made anew.
    EXPECT_EQ(sheet.RenderImage.Get(), image);
    EXPECT_EQ(header.Name, "renamed.tsf");
}

} // namespace
} // namespace movra
