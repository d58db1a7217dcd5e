/*
 * Tests the step between cel files and rendering: how the tracks of a layer are merged into one
 * cropped image, how such images are cached, and how CelRuns counts the runs in them. The cache is
 * seen from outside, by rewriting a file after a render: an old colour means that the image was
 * cached, and a new one that the file was read. The CelRuns tests compare its counts with plain
 * loops over the same pixels, for several numbers of threads.
 */
#include "render/cels/cel_runs.h"
#include "tests/render/fixture.h"

#include <random>

namespace movra {
namespace {

using testing::ElementsAre;
using CelCache = RenderTest;

TEST_F(CelCache, TheTransparencyModeDecidesTheAlpha)
{
    // White with a partial alpha, a colour one step from white with alpha 0, and opaque red, so
    // that colour and alpha disagree in the first two.
    Show(0, 3, {Rgba(255, 255, 255, 40), Rgba(255, 255, 254, 0), kRed});
    const std::pair<TransparencyMode, std::array<int, 3>> cases[] = {
        {TransparencyMode::WhiteTransparent, {0, 255, 255}},
        {TransparencyMode::AlphaChannel, {40, 0, 255}},
        {TransparencyMode::InvertedAlphaChannel, {215, 255, 0}},
        {TransparencyMode::Opaque, {255, 255, 255}}};
    for (const auto& [mode, alphas] : cases) {
        // The cel stays the same and only the mode changes, so a cached image that ignored the
        // mode would give the alphas of the case before.
        score.Layers[0].Transparency = mode;
        const Pixels frame = Render();
        EXPECT_THAT(alphas, ElementsAre(frame[0] >> 24, frame[1] >> 24, frame[2] >> 24));
    }
}

TEST_F(CelCache, MergesTracksOfAnySizeAndKeepsOnlyWhatShows)
{
    const LayerRecipe recipe = {
        {{{WriteCel("lower.drs", 2, {kClear, kRed})},
          {WriteCel("main.drs", 2, {kClear, Rgba(0, 0, 255, 51), kClear, kGreen, kClear, kClear})},
          {WriteCel("upper.drs", 4, {kClear, kClear, Rgba(0, 0, 255, 51), kClear})}}},
        TransparencyMode::AlphaChannel};
    const SharedLayerImage image = cmPrepareLayerImage(recipe, score, 0, 0, 1, err);
    ASSERT_TRUE(image);
    // The tracks are 2 by 1, 2 by 3 and 4 by 1, and the merged size takes the greatest width and
    // the greatest height.
    EXPECT_EQ(std::pair(image->FullWidth, image->FullHeight), std::pair(4, 3));
    // Right and bottom lie one past the last pixel: columns 1 and 2 and rows 0 and 1 hold all that
    // shows.
    EXPECT_EQ(image->CropRect, (MvRect{1, 0, 3, 2}));
    EXPECT_THAT(PixelsOf(image->Image.Get()),
                ElementsAre(Rgba(204, 0, 51), Rgba(0, 0, 255, 51), kGreen, kClear));

    const LayerRecipe blank = {{{{}, {}, {WriteCel("blank.drs", 2, Pixels(4, kWhite))}}}};
    // With nothing to show, the crop is still one pixel and not empty.
    EXPECT_EQ(cmPrepareLayerImage(blank, score, 0, 0, 1, err)->CropRect, (MvRect{0, 0, 1, 1}));
}

TEST_F(CelCache, ReadsAFileAgainOnlyWhenItMust)
{
    Show(0, 1, {kRed});
    ASSERT_EQ(Render()[0], kRed);
    WriteCel("0.drs", 1, {kBlue});
    // The depth is part of what identifies a cached image. Frame 2 therefore misses the red image
    // and reads the file, while frame 1 still finds it.
    Tap(1, 2).PositionZ = 1;
    EXPECT_EQ(Render(1)[0], kRed);
    EXPECT_EQ(Render(2)[0], kBlue);

    // A failure that is not for want of memory evicts nothing.
    ShowFile(1, "gone.drs");
    EXPECT_TRUE(Render().empty());
    score.Layers[1].IsVisible = false;
    renderHost.IsShort = true;
    // Red shows that the failed render left the cache alone. Being short of memory then gives the
    // image up, so the next render reads the blue file.
    EXPECT_EQ(Render()[0], kRed);
    EXPECT_EQ(Render()[0], kBlue);
}

TEST_F(CelCache, NeverEvictsAnImageInUseAndNeverRunsOutOfEntries)
{
    LayerRecipe recipe = {{{{WriteCel("a.drs", 1, {kRed})}}}};
    std::vector<SharedLayerImage> inUse;
    // One image more than the cache has entries, each with its own depth so that none can share an
    // entry. All are held, and every request must still succeed.
    for (size_t i = 0; i <= kCelCacheSize; ++i) {
        recipe.Slots[0].PositionZ = double(i);
        inUse.push_back(cmPrepareLayerImage(recipe, score, 0, 0, 1, err));
        ASSERT_TRUE(inUse.back());
    }
    // Nothing can be freed while every image is held here.
    EXPECT_FALSE(cmPurgeCelCache());
    // Lets go of all but the first image. The recipe still has the last depth, so the next call
    // asks for that one again.
    inUse.resize(1);
    const SharedLayerImage newest = cmPrepareLayerImage(recipe, score, 0, 0, 1, err);
    EXPECT_TRUE(PurgeCels());
    // A purge drops only what nobody holds, so the newest and the first image must both still be
    // found.
    EXPECT_EQ(cmFindCelCache(recipe, score, 0), newest);
    recipe.Slots[0].PositionZ = 0;
    EXPECT_EQ(cmFindCelCache(recipe, score, 0), inUse[0]);
}

TEST(CelRunsOf, CountEachPixelsCoverToTheRightAndEachRowsShownColumns)
{
    // Runs longer than the longest counted, dithered stretches with a pair here and there, and
    // transparent pixels of any colour, on rows of many widths: the share in 1000 of the pixels
    // that change the colour, by row, with rows empty at either end or throughout. The rows are
    // enough for bands on several threads.
    const unsigned changes[] = {3, 900, 600, 300, 100, 1000};
    constexpr int kHeight = 301;
    // A fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (const int width : {1, 2, 7, 8, 9, 17, 300, 611}) {
        Pixels pixels;
        for (int y = 0; y < kHeight; ++y) {
            const unsigned change = changes[size_t(y) % std::size(changes)];
            PixelValue colour = 0xFF000000;
            for (int x = 0; x < width; ++x) {
                // A third of the changes go to a transparent pixel. The others get an alpha of at
                // least 1 through the lowest alpha bit.
                if (random() % 1000 < change)
                    colour = random() % 3 == 0 ? PixelValue(random()) & 0x00FFFFFF
                                               : PixelValue(random()) | 0x01000000;
                // Each transparent pixel gets a fresh random colour, so a run that compared
                // colours where nothing shows would break off too early.
                pixels.push_back(colour & 0xFF000000 ? colour : PixelValue(random()) & 0x00FFFFFF);
            }
        }
        const OwnedHandle image = MakeImage(width, pixels);
        const LockedImage locked(image.Get());
        // The same image is counted with the default and with 3 and 4 threads. The 301 rows divide
        // evenly by neither, so the bands cannot all be equal.
        const CelRuns runs[] = {CelRuns(locked), CelRuns(locked, 3), CelRuns(locked, 4)};
        for (int y = 0; y < kHeight; ++y) {
            const std::span<const Argb> row = locked.ArgbRow(y);
            for (int x = 0; x < width; ++x) {
                int same = 1;
                // A run stops at the end of the row and at 255. In a row of 300 equal pixels the
                // count is 255 from column 0 to column 45, and 254 at column 46.
                while (x + same < width && same < 255 &&
                       CoverOf(row[size_t(x) + size_t(same)]) == CoverOf(row[size_t(x)]))
                    ++same;
                for (const CelRuns& counted : runs)
                    ASSERT_EQ(counted.RunAt(x, y), same) << width << " wide, at " << x << ", " << y;
            }
            // The first shown column and one past the last, or a pair of zeros for an empty row.
            // Pixels shown at 2 and 5 give 2 and 6. An end of 0 means that none was found yet, as
            // a real end is at least 1.
            std::pair shown(0, 0);
            for (int x = 0; x < width; ++x) {
                if (row[size_t(x)].A != 0)
                    shown = {shown.second == 0 ? x : shown.first, x + 1};
            }
            for (const CelRuns& counted : runs)
                ASSERT_EQ(counted.ShownOf(y), shown) << width << " wide, row " << y;
        }
    }
}

// A cel opaque throughout, as a background is, against one with a pixel that lets what lies behind
// it show, in any of the bands of rows that threads count.
TEST(CelRunsOf, SayWhetherEveryPixelCoversSomethingAndWhetherEveryOneIsOpaque)
{
    constexpr int kWidth = 9;
    constexpr int kHeight = 301;
    const struct {
        PixelValue Odd;
        bool IsPainted;
        // Painted means that no pixel has alpha 0, and opaque that every alpha is 255. The
        // half-clear 0x80 therefore passes the first and fails the second.
        bool IsOpaque;
    } cases[] = {{0xFF102030, true, true}, {0x80102030, true, false}, {0x00102030, false, false}};
    for (const auto& [odd, isPainted, isOpaque] : cases) {
        for (const int y : {0, kHeight / 2, kHeight - 1}) {
            Pixels pixels(size_t(kWidth * kHeight), 0xFF406080);
            // The odd pixel is the last of its row, in the first, middle or last row, so a band
            // that skipped its final column or row would miss it.
            pixels[size_t(y * kWidth + kWidth - 1)] = odd;
            const OwnedHandle image = MakeImage(kWidth, pixels);
            const LockedImage locked(image.Get());
            for (const int threads : {1, 4}) {
                const CelRuns runs(locked, threads);
                EXPECT_EQ(runs.IsPainted(), isPainted) << std::hex << odd << " on row " << y;
                EXPECT_EQ(runs.IsOpaque(), isOpaque) << std::hex << odd << " on row " << y;
            }
        }
    }
}

} // namespace
} // namespace movra
