#include "tests/xsheet/fixture.h"

#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/file/score_files.h"

#include <QLineEdit>
#include <QMdiSubWindow>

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
    EXPECT_EQ(Sheet().Info().View.Selection.AnchorFrame, 3);

    Issue(Command::Undo);
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 0, 0));
    EXPECT_EQ(Sheet().Info().View.Selection.AnchorFrame, 2);
    Issue(Command::Undo);
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 5, 0));

    const std::string path = files / "typed.tsf";
    user.WillAnswer([&](QWidget& dialog) {
        auto& name = Find<QLineEdit>(dialog, "fileNameEdit");
        name.setCompleter(nullptr);
        Type(name, QString::fromStdString(path));
        Press(dialog, "Return");
    });
    Issue(Command::SaveAs);
    EXPECT_EQ(Sheet().windowTitle(), "typed.tsf");
    EXPECT_FALSE(Sheet().Info().IsModified);
    // Saved, it closes without asking; changed, it asks.
    Issue(Command::Close);
    EXPECT_EQ(FindScoreWnd(), nullptr);
    ASSERT_TRUE(cmCreateNewScore({}, path, true));
    EXPECT_THAT(CelsOf(Score(), 0, 4), ElementsAre(3, 3, 5, 0));
    Click(Sheet(), CellPoint(1, 3));
    Enter("7");
    user.WillRead("Save changes to typed.tsf?", "Cancel");
    Issue(Command::Close);
    ASSERT_NE(FindScoreWnd(), nullptr);
    user.WillRead("Save changes to typed.tsf?", "No");
    Issue(Command::Close);
    EXPECT_EQ(FindScoreWnd(), nullptr);
}

TEST_F(SheetTest, ClicksBeyondTheLastFrameOrColumnTouchNothing)
{
    ScoreWnd& sheet = NewSheet({.Name = "small.tsf", .FrameCount = 4, .LayerCount = 1});
    Click(sheet, CellPoint(1, 2));
    const ScoreSelection selected = sheet.Info().View.Selection;
    EXPECT_EQ(selected, ScoreSelection::Of(LayerColumn(0), 2, 2));
    Click(sheet, CellPoint(2, 1));
    Click(sheet, CellPoint(1, 6));
    EXPECT_EQ(sheet.Info().View.Selection, selected);
}

} // namespace
} // namespace movra
