/*
 * Imports, reloads and opens cel banks from files made in a temporary folder, and checks the cel
 * records, thumbnails and transparency that the score gets. The CelBank fixture writes five red
 * cels, and its Import loads bank 1 of the window's score. Several tests copy the score beforehand
 * and compare it afterwards, as a failed import or reload must leave it as it was. The last test
 * swaps the plug-ins for fake ones that answer for a movie and a layered format.
 */
#include "render/cels/cel_bank.h"

#include "core/file/score_file.h"
#include "render/cels/thumbnail.h"
#include "tests/render/fixture.h"
#include "utility/file/tags.h"

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

struct CelBank : RenderTest {
    CelBank()
    {
        // The names are out of order and in mixed case, so that a correct order can come only from
        // the import. Each cel is 16 by 6 pixels.
        for (const char* name :
             {"cels/b.drs", "cels/C.DRS", "cels/a.drs", "cels/e.drs", "cels/D.drs"})
            WriteCel(name, 16, Pixels(16 * 6, kRed));
    }

    bool Import(std::string_view name, bool selectOne = false, ThumbnailOptions options = {})
    {
        // The type number one past the reading plug-ins stands for any image, and the next one for
        // a sheet; the true of ends_with adds that 1. The count is taken at each call, so it
        // follows a change of plug-ins.
        const uint32_t anyImage = mvGetFilePlugInCountEx(FPCAP_READ) + 1;
        return cmLoadCelBank(
            window, 1, {folder / name, anyImage + name.ends_with("tsf"), selectOne}, options, err);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CelRecord& cel : score.CelBanks[1].Cels.View())
            names.push_back(cel.FileName);
        return names;
    }

    const CelRecord& Cel(int index) const { return score.CelBanks[1].Cels[index]; }

    // Stores a 1 by 1 image under the given tag in an existing file. The calls must run in this
    // order: open the file, set the tag, close. A failed ASSERT leaves only this method, and the
    // calling test goes on.
    void Tag(std::string_view name, uint32_t id)
    {
        ASSERT_TRUE(mvAddStartMovraFile((folder / name).c_str(), nullptr));
        mvSetMovraTag(MakeImage(1, {kRed}).Get(), id, nullptr);
        ASSERT_TRUE(mvCloseMovraTag(1, nullptr));
    }
};

TEST_F(CelBank, ImportsAFolderInTheOrderOfItsNames)
{
    WriteText(folder / "cels/notes.txt", "");
    WriteText(folder / "cels/fake.drs", "not an image at all");
    // A folder whose name ends like a cel's must not be taken for a file, nor searched.
    WriteCel("cels/sub.drs/f.drs", 1, {kRed});
    ASSERT_TRUE(Import("cels/e.drs"));
    // Case is ignored in the order; by plain byte values C.DRS and D.drs would come first.
    EXPECT_THAT(Names(), ElementsAre("a.drs", "b.drs", "C.DRS", "D.drs", "e.drs"));
    // The text file is passed over in silence, while the broken image is named in a message and
    // the import still succeeds.
    EXPECT_EQ(TakePendingText(),
              "Unable to find the required plug-in to import the file fake.drs!");
    EXPECT_EQ(score.CelBanks[1].Folder, folder / "cels/");
    EXPECT_EQ(std::tuple(Cel(4).Width, Cel(4).Height, Cel(4).FrameInFile), std::tuple(16, 6, 1U));
    EXPECT_EQ(std::tuple(feedback.BarCaption, feedback.StepsLeft, feedback.OpenBars),
              std::tuple("CelBank importing...", 0, 0));

    // Emptied so that the caption of the first import cannot hide a bar shown by the second. A
    // single file brings up none.
    feedback.BarCaption.clear();
    ASSERT_TRUE(Import("cels/b.drs", true));
    EXPECT_THAT(Names(), ElementsAre("b.drs"));
    EXPECT_EQ(feedback.BarCaption, "");
}

TEST_F(CelBank, MakesAThumbnailOnceAndKeepsItInTheFile)
{
    const std::string path = folder / "cels/a.drs";
    const Bytes untagged = ReadBytes(path);
    for (const ThumbnailOptions options : {ThumbnailOptions{false, true}, {true, false}}) {
        ASSERT_TRUE(Import("cels/a.drs", true, options));
        EXPECT_EQ(Cel(0).Thumbnail.Image(), 0U);
        // Neither set of options makes a thumbnail for an untagged file, and the file must not
        // change by a byte.
        EXPECT_EQ(ReadBytes(path), untagged);
    }

    Pixels expected(64 * 48, kWhite);
    // A cel of 16 by 6 grows four times to 64 by 24, which leaves 12 white rows above and 12 below
    // in a thumbnail of 64 by 48.
    std::fill_n(expected.begin() + 64 * 12, 64 * 24, kRed);
    Tag("cels/a.drs", MV_TAG_THUMBNAIL);
    MakeReadOnly(folder / "cels/b.drs");
    ASSERT_TRUE(Import("cels/a.drs"));
    // A file that cannot be written still gets its thumbnail in memory.
    EXPECT_EQ(PixelsOf(Cel(1).Thumbnail.Image()), expected);
    ASSERT_TRUE(Import("cels/a.drs", false, {true, false}));
    // These options take a stored thumbnail and make none. The size shows that the import before
    // replaced the 1 by 1 image set by Tag. The read-only file could keep nothing, so its cel has
    // none.
    EXPECT_EQ(PixelsOf(Cel(0).Thumbnail.Image()), expected);
    EXPECT_EQ(Cel(1).Thumbnail.Image(), 0U);
}

TEST_F(CelBank, TheAlphaMarkerSwitchesOnlyMainTracks)
{
    Tag("cels/a.drs", MV_TAG_ALPHA_CHANNEL);
    score.Layers[2].Lower.CelBank = 1;
    // The marker is in a.drs while the import names b.drs, so one marked cel in the folder is
    // enough to switch the layer.
    ASSERT_TRUE(Import("cels/b.drs"));
    EXPECT_EQ(score.Layers[1].Transparency, TransparencyMode::AlphaChannel);
    EXPECT_EQ(score.Layers[2].Transparency, TransparencyMode::WhiteTransparent);
}

TEST_F(CelBank, ASheetGivesOneCelForEachFrame)
{
    ASSERT_TRUE(cmWriteScoreFile(NewSheet(3, 1), folder / "inner.tsf", {}));
    ASSERT_TRUE(Import("inner.tsf"));
    EXPECT_EQ(Names(), std::vector<std::string>(3, "inner.tsf"));
    // Frames count from 1, so the third cel is frame 3 of the same file.
    EXPECT_EQ(std::tuple(Cel(2).FrameInFile, Cel(2).Width, Cel(2).Resolution),
              std::tuple(3U, 720, 72));

    const ScoreData before = score;
    std::filesystem::remove(folder / "inner.tsf");
    // All three cels come from the one file that is gone. The reload then fails and leaves the
    // bank as it was, and does not empty it.
    EXPECT_FALSE(cmReloadCelBank(window, 1, {}, err));
    EXPECT_EQ(score, before);
}

TEST_F(CelBank, AFailureOrACancelChangesNothing)
{
    ASSERT_TRUE(Import("cels/a.drs"));
    const ScoreData before = score;
    WriteText(folder / "other/fake.drs", "not an image at all");
    // A broken file chosen alone, a folder with nothing readable in it, the same folder through a
    // name that does not exist, and a missing sheet.
    for (const auto& [name, selectOne] : {std::pair("other/fake.drs", true),
                                          {"other/fake.drs", false},
                                          {"other/a.txt", false},
                                          {"other/gone.tsf", false}}) {
        EXPECT_FALSE(Import(name, selectOne)) << name;
        EXPECT_NE(err, 0) << name;
    }
    // With a.drs gone, a cancelled reload that had already dropped its cel would differ from the
    // copy.
    std::filesystem::remove(folder / "cels/a.drs");
    feedback.AbortsAfter = 2;
    EXPECT_FALSE(Import("cels/b.drs"));
    feedback.AbortsAfter = 2;
    EXPECT_FALSE(cmReloadCelBank(window, 1, {}, err));
    EXPECT_EQ(err, MVERR_ABORT);
    EXPECT_EQ(score, before);
    EXPECT_EQ(feedback.OpenBars, 0);
}

TEST_F(CelBank, AReloadDropsMissingCelsAndAnOpenFailsOnThem)
{
    ASSERT_TRUE(Import("cels/a.drs"));
    Expose(LayerColumn(1), {1});
    ASSERT_EQ(Render()[0], kRed);
    WriteCel("cels/a.drs", 1, {kBlue});
    // A copy, so that opening can be tried on it while the window's score keeps its old records.
    ScoreData opened = score;
    EXPECT_TRUE(cmScoreLoadCelBank(opened, 1, {}, err));
    EXPECT_EQ(opened.CelBanks[1].Cels[0].Width, 1);

    std::filesystem::remove(folder / "cels/b.drs");
    ASSERT_TRUE(cmReloadCelBank(window, 1, {}, err));
    EXPECT_THAT(Names(), ElementsAre("a.drs", "C.DRS", "D.drs", "e.drs"));
    // Blue shows that the reload also let go of the red image rendered before; otherwise the
    // render would still give the old cel.
    EXPECT_EQ(Render()[0], kBlue);
    EXPECT_FALSE(cmScoreLoadCelBank(opened, 1, {}, err));
    EXPECT_EQ(err, MVERR_FILE_NOT_FOUND);
    // Opening is stricter than reloading: one missing file fails it and leaves the bank empty.
    EXPECT_EQ(opened.CelBanks[1].Cels.Size(), 0);
}

TEST_F(CelBank, TakesMoviesAndLayeredFilesWhereTheyAreRegistered)
{
    int questions = 0;
    const auto answer = [&](const ProbeCall& call) {
        auto& block = *static_cast<FilePlugInParam*>(call.Block);
        block.ImageRect = {0, 0, 8, 6};
        block.FrameCount = 3;
        if (call.Selector == FILE_SELECT_LAYER_DIALOG)
            block.Layer = 7 + questions++;
        if (call.Selector == FILE_READ_IMAGE)
            block.Image = mvImageCreate(8, 6, int(block.WantedBitCount), nullptr);
        return 1;
    };
    plugIns.AddFormat("film.mpm", MakeFormat("Film", "flm", FPCAP_READ | FPCAP_MOVIE, 1), answer);
    plugIns.AddFormat("stack.mpi", MakeFormat("Stack", "psd", FPCAP_READ | FPCAP_LAYERED, 2),
                      answer);
    // The loaded plug-ins must go before the folder with the fake ones is read.
    mvDestroyFilePlugIn();
    ASSERT_TRUE(mvInitializeFilePlugIn_E(nullptr, 0, (plugIns / "").c_str(), kTestHostId, nullptr));
    for (const char* name : {"more/a.psd", "more/b.psd", "more/c.flm"})
        WriteText(folder / name, "");

    ASSERT_TRUE(Import("more/a.psd"));
    EXPECT_THAT(Names(), ElementsAre("a.psd", "b.psd"));
    // The second file has layer 7 too, so the dialog was asked once for the whole import.
    EXPECT_EQ(Cel(1).LayerInFile, 7U);
    EXPECT_EQ(score.Layers[1].Transparency, TransparencyMode::AlphaChannel);
    ASSERT_TRUE(Import("more/c.flm", false, {true, false, true}));
    // The movie reports three frames, so one file gives three cels.
    EXPECT_EQ(Cel(2).FrameInFile, 3U);
    EXPECT_NE(Cel(2).Thumbnail.Image(), 0U);
}

} // namespace
} // namespace movra
