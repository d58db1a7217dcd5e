#include "render/cels/cel_bank.h"
#include "render/cels/cel_cache.h"
#include "tests/render/fixture.h"
#include "tests/support/allocations.h"

namespace movra {
namespace {

using LowMemory = RenderTest;

TEST_F(LowMemory, ImportingCelsIsWholeOrReported)
{
    for (const char* name : {"cels/a.drs", "cels/b.drs"})
        WriteCel(name, 8, Pixels(8 * 3, kGreen));
    const ScoreData before = score;
    const size_t handles = mvGetHandleCount();
    const CelSource source = {folder / "cels/a.drs", mvGetFilePlugInCountEx(FPCAP_READ) + 1};
    const int failures =
        FailInTurn([&] { return cmLoadCelBank(window, 1, source, {}, err); },
                   [&] {
                       EXPECT_TRUE(err == MVERR_OUT_OF_MEMORY || err == MVERR_NO_MEMORY) << err;
                       EXPECT_EQ(score, before);
                       EXPECT_EQ(mvGetHandleCount(), handles);
                   });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(score.CelBanks[1].Cels.Size(), 2U);
}

TEST_F(LowMemory, AFrameIsRenderedWholeOrReportedAndTheSheetKept)
{
    Show(0, 4, {kRed, kGreen, kBlue, kWhite});
    Show(1, 2, {Rgba(10, 20, 30, 128), kClear});
    const Pixels expected = Render();
    const ScoreData before = score;
    const OwnedHandle image = MakeImage(4, Pixels(4, kClear));
    const int failures = FailInTurn(
        [&] {
            cmInitCelCache();
            return cmCompositeFrameAndSetErrorID(score, 0, score.Composite, {image.Get()});
        },
        [&] {
            EXPECT_EQ(TakePendingText(), "Not enough memory to do rendering!");
            EXPECT_EQ(score, before);
        });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(PixelsOf(image.Get()), expected);
}

} // namespace
} // namespace movra
