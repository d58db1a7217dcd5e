/*
 * Runs commands while memory allocations fail, and checks that each attempt either does its whole
 * work or reports an error and leaves nothing behind. FailInTurn gets the command and a check to
 * make after each failure, and returns how many failures there were. What is compared after a
 * failure, such as the score, the files or the handle count, is therefore copied before it starts.
 * A count above zero shows that the failing path was really taken.
 */
#include "render/cels/cel_bank.h"
#include "render/cels/cel_cache.h"
#include "render/effects/effect_list.h"
#include "tests/render/fixture.h"
#include "tests/support/allocations.h"

namespace movra {
namespace {

using LowMemory = RenderTest;

TEST_F(LowMemory, ReachesTheMemoryHandles)
{
    FailAllocationsAfter(0);
    const OwnedHandle image(mvImageCreate(1, 1, 32, &err));
    // Allocations work again before the checks run, as those may need memory themselves.
    FailAllocationsAfter(-1);
    EXPECT_TRUE(!image && err == MVERR_OUT_OF_MEMORY);
}

TEST_F(LowMemory, AnEffectIsAddedWholeOrReported)
{
    const ScoreData before = score;
    const int failures =
        FailInTurn([&] { return cmAddEffect(window, kGlow); },
                   [&] {
                       EXPECT_EQ(TakePendingText(), "Not enough memory to execute this command!");
                       EXPECT_EQ(score, before);
                   });
    EXPECT_GT(failures, 0);
    // One effect in the list means that no failed attempt left one behind and that the last
    // attempt succeeded.
    EXPECT_EQ(cmGetEffectList(score, CurrentColumn(score)).Count(), 1);
}

// With their thumbnails made and kept in the files, as an import does by default; a failure leaves
// the files as they were.
TEST_F(LowMemory, ImportingAndReloadingCelsIsWholeOrReported)
{
    std::vector<std::string> paths;
    for (const char* name : {"cels/a.drs", "cels/b.drs"})
        paths.push_back(WriteCel(name, 8, Pixels(8 * 3, kGreen)));
    const auto contents = [&] {
        std::vector<Bytes> files;
        for (const std::string& path : paths)
            files.push_back(ReadBytes(path));
        return files;
    };
    const CelSource source = {folder / "cels/a.drs", mvGetFilePlugInCountEx(FPCAP_READ) + 1};
    const struct {
        const char* Name;
        std::function<bool()> Run;
    } commands[] = {
        {"import", [&] { return cmLoadCelBank(window, 1, source, {}, err); }},
        {"reload", [&] { return cmReloadCelBank(window, 1, {}, err); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        if (command.Name == std::string("reload")) {
            // The last ten characters of the path are the name within the folder, such as
            // "cels/a.drs". The files turn red before their bytes are copied below, so the red
            // versions are what a failed reload must keep.
            for (const std::string& path : paths)
                WriteCel(path.substr(path.size() - 10), 8, Pixels(8 * 3, kRed));
        }
        const ScoreData before = score;
        const std::vector<Bytes> files = contents();
        const size_t handles = mvGetHandleCount();
        const int failures = FailInTurn(command.Run, [&] {
            EXPECT_TRUE(err == MVERR_OUT_OF_MEMORY || err == MVERR_NO_MEMORY) << err;
            EXPECT_EQ(score, before);
            EXPECT_TRUE(contents() == files);
            EXPECT_EQ(mvGetHandleCount(), handles);
        });
        EXPECT_GT(failures, 0);
        ASSERT_EQ(score.CelBanks[1].Cels.Size(), 2U);
        EXPECT_NE(score.CelBanks[1].Cels[1].Thumbnail.Image(), 0U);
    }
}

TEST_F(LowMemory, AFrameIsRenderedWholeOrReportedAndTheSheetKept)
{
    Show(0, 4, {kRed, kGreen, kBlue, kWhite});
    Show(1, 2, {Rgba(10, 20, 30, 128), kClear});
    AddEffect(score, LayerColumn(1), kGlow);
    AddEffect(score, {}, kGlow);
    score.Composite.SmoothingMode = Smoothing::All;
    // This frame is rendered while memory is plentiful, and is the standard for the one that
    // finally succeeds below.
    const Pixels expected = Render();
    const ScoreData before = score;
    const OwnedHandle image = MakeImage(4, Pixels(4, kClear));
    cmInitCelCache();
    const size_t handles = mvGetHandleCount();
    const int failures = FailInTurn(
        [&] {
            // A cel cached by the attempt before would spare this one its loading, and the
            // allocations in it would not be tried.
            cmInitCelCache();
            return cmCompositeFrameAndSetErrorID(score, 0, score.Composite, {image.Get()});
        },
        [&] {
            EXPECT_EQ(TakePendingText(), "Not enough memory to do rendering!");
            EXPECT_EQ(score, before);
            cmInitCelCache();
            EXPECT_EQ(mvGetHandleCount(), handles);
        });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(PixelsOf(image.Get()), expected);
}

} // namespace
} // namespace movra
