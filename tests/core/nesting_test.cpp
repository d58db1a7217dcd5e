/*
 * Checks the search for sheets that import each other in a circle. Sheets are saved to a temporary
 * folder, naming one another as cels; then an open sheet that uses one of them is checked, and the
 * pending message is compared. The result must agree with whether an error is pending.
 */
#include "core/file/nesting_check.h"

#include "core/file/score_file.h"
#include "core/score/structure.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

struct Nesting : CoreTest {
    // A sheet whose CelBanks begin with these files. The effects have to be skipped over.
    ScoreData SheetUsing(const std::string& name, const std::vector<std::string>& cels,
                         int frameCount = 4)
    {
        ScoreData made = NewSheet(frameCount, 2);
        made.Header.Name = name.substr(name.rfind('/') + 1);
        AddEffect(made, ScoreColumn(), kGlow);
        AddEffect(made, LayerColumn(1), kWarp);
        for (int bank = 0; bank < std::ssize(cels); ++bank) {
            cmAllocCelRecords(made, bank, 2);
            made.CelBanks[bank].Folder = folder / "";
            made.CelBanks[bank].Cels.Edit()[0].FileName = cels[bank];
            // This second cel names the sheet itself. Tests that expect no message therefore also
            // show that only the first cel of a bank is followed.
            made.CelBanks[bank].Cels.Edit()[1].FileName = name;
        }
        return made;
    }

    void Save(const std::string& name, const std::vector<std::string>& cels, int frameCount = 4)
    {
        ASSERT_TRUE(cmWriteScoreFile(SheetUsing(name, cels, frameCount), folder / name, {}));
    }

    // The message of the check, for an open sheet a.tsf that uses a file.
    std::string Check(const std::string& cel, bool isSaved = true)
    {
        const ScoreWindow open(SheetUsing("a.tsf", {"x.DRS", cel}),
                               isSaved ? folder / "a.tsf" : "");
        const bool isSound = cmCheckNestingLoopAndSetErrorID(open);
        EXPECT_EQ(isSound, cmGetErrorID() == Message::None);
        return TakePendingText();
    }

    static std::string Loop(const std::string& importer, const std::string& again)
    {
        return "Unable to do rendering! The x-sheet " + importer +
               " imported in the current x-sheet " + again + " may cause infinite loop.";
    }
};

TEST_F(Nesting, ALoopIsNamedByTheSheetThatClosesIt)
{
    Save("a.tsf", {"x.DRS"});
    Save("b.tsf", {"x.DRS", "a.tsf"});
    EXPECT_EQ(Check("b.tsf"), Loop("b.tsf", "a.tsf"));
    // Without a path the open sheet is not the a.tsf on disk, which uses no further sheet, so
    // there is no loop.
    EXPECT_EQ(Check("b.tsf", false), "");

    Save("c.tsf", {"d.TSF"});
    Save("d.TSF", {"c.tsf"});
    EXPECT_EQ(Check("c.tsf", false), Loop("d.TSF", "c.tsf"));
}

TEST_F(Nesting, SheetsAreToldApartByNameAndCounts)
{
    Save("other/A.tsf", {});
    // The folder and the case of the name make no difference: both have 4 frames and 2 layers, so
    // they pass for one sheet. A fifth frame tells them apart.
    EXPECT_EQ(Check("other/A.tsf"), Loop("a.tsf", "A.tsf"));
    Save("other/A.tsf", {}, 5);
    EXPECT_EQ(Check("other/A.tsf"), "");
}

TEST_F(Nesting, ASheetMayBeUsedManyTimesOver)
{
    Save("40.tsf", {});
    // Each sheet uses the next one twice, which makes 2^40 ways down. The check can only finish if
    // it does not follow a sheet again that it has already been through.
    for (int level = 0; level < 40; ++level) {
        const std::string next = std::to_string(level + 1) + ".tsf";
        Save(std::to_string(level) + ".tsf", {next, next});
    }
    EXPECT_EQ(Check("0.tsf"), "");
}

TEST_F(Nesting, AFileThatCannotBeFollowedIsReported)
{
    const std::string notFound =
        "Unable to find the plug-in or image files required for rendering!";
    EXPECT_EQ(Check("b.tsf"), notFound);
    // 0x07DA is 2010, an older format that is accepted without being followed, even with nothing
    // after the version. 0x1387 is 4999, a version that is refused. 0x13EE is 5102, the program's
    // own, but the file breaks off.
    const std::pair<const char*, std::string> cases[] = {
        {"07DA", ""}, {"1387", "Wrong x-sheet version!"}, {"13EE 0000", notFound}};
    for (const auto& [content, message] : cases) {
        WriteBytes(folder / "b.tsf", FromHex(content));
        EXPECT_EQ(Check("b.tsf"), message) << content;
    }
}

} // namespace
} // namespace movra
