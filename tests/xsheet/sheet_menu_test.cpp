/*
 * Plays whole user sessions through menu commands and dialogs: a walk cycle with an eased pan, and
 * the three Rename commands. Answers are queued before the command that opens their dialog, and an
 * answer may queue another for a dialog opened from its own. The first test is one long chain in
 * which each step works on the score left by the one before, so its steps can't be reordered.
 */
#include "tests/xsheet/fixture.h"

#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "render/effects/effect_list.h"
#include "xsheet/commands/header_commands.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

// Adds the steps these sessions repeat. Selecting goes straight to the window without a mouse,
// while files are chosen through the real dialog.
struct SheetMenu : SheetTest {
    void Select(const ScoreColumn& column, int first, int last)
    {
        Sheet().cmSetScoreSelection(ScoreSelection::Of(column, first, last));
    }

    // Reads Position X of pegbar 0, on which the pan is keyed. The frame count must not exceed the
    // sheet's length.
    std::vector<double> Pan(int count)
    {
        std::vector<double> values;
        for (int frame = 0; frame < count; ++frame)
            values.push_back(cmGetTapFrame(Score(), 0, frame).PositionX);
        return values;
    }

    void AnswerFile(const std::string& path)
    {
        // The path is copied because the answer runs after this method has returned.
        user.WillAnswer([path](QWidget& dialog) {
            auto& name = Find<QLineEdit>(dialog, "fileNameEdit");
            name.setCompleter(nullptr);
            Type(name, QString::fromStdString(path));
            Press(dialog, "Return");
        });
    }
};

// A walk cycle, a pan keyed at both ends and eased by a drawn graph, and an effect moved.
TEST_F(SheetMenu, ANewUserAnimatesAWalkWithAnEasedPan)
{
    NewSheet({.Name = "walk.tsf", .FrameCount = 24, .LayerCount = 2});
    Select(LayerColumn(0), 0, 11);
    // Cels 1 to 4 held for 2 frames fill 8 frames, and three rounds would need 24. The 12 selected
    // frames cut this off in the second round, after cel 2.
    user.WillAnswer([](QWidget& dialog) {
        Type(Find(dialog, "toEdit"), "4");
        Type(Find(dialog, "everyEdit"), "2");
        Type(Find(dialog, "repeatEdit"), "3");
        Press(dialog, "Return");
    });
    Issue(Command::CelNumberAutoInput);
    std::vector<uint32_t> cels;
    for (int frame = 0; frame < 12; ++frame)
        cels.push_back(cmGetLayerCell(Score(), 0, frame).Cel);
    EXPECT_THAT(cels, ElementsAre(1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2));

    for (const auto& [frame, x] : {std::pair(0, "100"), std::pair(23, "400")}) {
        Select(ScoreColumn(), frame, frame);
        Enter(x);
        // Selected again so that the key lands on the frame just entered, wherever Enter has left
        // the selection.
        Select(ScoreColumn(), frame, frame);
        Issue(Command::SetContinuousKey);
    }
    Select(ScoreColumn(), 0, 23);
    // Copied while only the two end keys exist, to compare with the pan after the undo.
    const std::vector<double> keyed = Pan(24);
    const std::string graph = files / "ease.ibf";
    user.WillAnswer([&](QWidget& dialog) {
        auto& view = Find(dialog, "graphView");
        QTest::mouseClick(&view, Qt::LeftButton, {}, {201, 101});
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "mode5Radio").isChecked());
        // Queued from inside the open setup dialog, because the save button opens a file dialog of
        // its own.
        AnswerFile(graph);
        Click(Find(dialog, "saveButton"));
        // Resetting drops the drawn graph, so the ease applied below can only come from the saved
        // file.
        Click(Find(dialog, "resetButton"));
        EXPECT_FALSE(Find(dialog, "saveButton").isEnabled());
        AnswerFile(graph);
        Click(Find(dialog, "loadButton"));
        EXPECT_TRUE(Find(dialog, "saveButton").isEnabled());
        Click(Find(dialog, "applyButton"));
    });
    Issue(Command::InbetweenSetup);
    ASSERT_TRUE(std::filesystem::exists(graph));
    const std::vector<double> pan = Pan(24);
    EXPECT_EQ(pan.front(), 100);
    EXPECT_EQ(pan.back(), 400);
    // The step in the middle of the pan must be longer than the first one; equal steps would mean
    // that the graph was not used.
    EXPECT_GT(pan[12] - pan[11], pan[1] - pan[0]) << "it eases in";
    EXPECT_TRUE(std::ranges::is_sorted(pan));

    Issue(Command::Undo);
    EXPECT_EQ(Pan(24), keyed) << "one undo takes the in-betweens away";
    // Undoing the undo puts the in-betweens back.
    Issue(Command::Undo);

    Sheet().cmSetCurrentLayer(1);
    // The undo buffer is changed after the effect is added, so that the Undo below takes back the
    // move and leaves the effect on its first layer.
    ASSERT_TRUE(cmAddEffect(Sheet(), FourCC("GLOW")) && cmChangeUndoBuffer(Sheet()));
    ASSERT_TRUE(MoveEffect(Sheet(), EffectColumn(LayerColumn(0), 0), LayerColumn(1)));
    EXPECT_EQ(Score().Layers[0].Effects.Count(), 0);
    EXPECT_EQ(Score().Layers[1].Effects.Count(), 1) << "moved to the other layer";
    Issue(Command::Undo);
    EXPECT_EQ(Score().Layers[0].Effects.Count(), 1);
}

// Each Rename offers the name of what is current, and renames that alone.
TEST_F(SheetMenu, RenamesOfferAndChangeOnlyTheCurrentName)
{
    NewSheet({.Name = "names.tsf", .FrameCount = 4, .LayerCount = 3});
    // Current layer 2 is Layers[1], since the camera counts as 0. Pegbars and CelBanks are indexed
    // directly, so 2 and 1 below are their places in the score.
    Sheet().cmSetCurrentLayer(2);
    ScoreHeader header = cmGetScoreHeader(Score());
    header.CurrentTap = 2;
    header.CurrentCelBank = 1;
    cmSetScoreHeader(Sheet().Info().Score, std::move(header));
    const ScoreData before = Score();
    const struct {
        Command Rename;
        std::string Offered;
        std::string Given;
    } cases[] = {{Command::RenameLayer, before.Layers[1].Name, "Run"},
                 {Command::RenameTap, before.Taps[2].Name, "Truck"},
                 {Command::RenameCelBank, before.CelBanks[1].Name, "Clouds"}};
    for (const auto& c : cases) {
        user.WillAnswer([&c](QWidget& dialog) {
            EXPECT_EQ(Find<QLineEdit>(dialog, "nameEdit").text().toStdString(), c.Offered);
            Type(Find(dialog, "nameEdit"), QString::fromStdString(c.Given));
            Press(dialog, "Return");
        });
        Issue(c.Rename);
    }
    // Comparing the whole score with a copy that differs in three names also catches a change to
    // anything else.
    ScoreData renamed = before;
    renamed.Layers[1].Name = "Run";
    renamed.Taps[2].Name = "Truck";
    renamed.CelBanks[1].Name = "Clouds";
    EXPECT_EQ(Score(), renamed);
}

} // namespace
} // namespace movra
