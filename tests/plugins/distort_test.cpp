// The Distort effect, whose tiles are shared among threads.
#include "plugins/effect/distort/filter.h"
#include "tests/support/images.h"
#include "tests/support/little_memory.h"

#include <gmock/gmock.h>

#include <random>

namespace movra {
namespace {

using testing::ElementsAre;

// Filled by RecordProgress without a lock, which is sound only while the reports come from one
// thread. It outlives a test, so a test clears it before its run.
std::vector<uint32_t> steps;

void RecordProgress(uint32_t /*typeId*/, uint32_t phase, uint32_t count, uint32_t /*total*/)
{
    // Packs both numbers into one value to compare: phase 1 with count 7 becomes 0x10007. The
    // count must stay below 65536 or it would run into the phase.
    steps.push_back(phase << 16 | count);
}

int AbortAtOnce()
{
    return 1;
}

OwnedHandle RandomImage(int width, int height, unsigned seed, int bitCount = 32)
{
    std::mt19937 random(seed);
    Pixels pixels(size_t(width) * height);
    for (PixelValue& pixel : pixels)
        pixel = PixelValue(random());
    return MakeImage(width, pixels, bitCount);
}

// Filters a copy, so one source can serve several runs and still be compared with their results.
// Any run through here must succeed with no error set, which rules it out for cancelled runs.
Pixels Distorted(MemHandle source, MemHandle mask, double intensity, int threads,
                 const FilterCalls& calls = {})
{
    MemHandle image = 0;
    int err = 0;
    mvImageCopy(&image, source, &err);
    const OwnedHandle owned(image);
    EXPECT_EQ(DistortFilterImage(image, mask, intensity, threads, calls, &err), 1);
    EXPECT_EQ(err, 0);
    return PixelsOf(image);
}

TEST(Distort, GivesTheSameBytesOnAnyNumberOfThreads)
{
    const OwnedHandle image = RandomImage(61, 47, 1);
    for (const int bitCount : {24, 32}) {
        // The mask is narrower and taller than the image, 55 x 50 against 61 x 47, so the tiles
        // also meet columns that the mask does not cover.
        const OwnedHandle mask = RandomImage(55, 50, 2, bitCount);
        const Pixels one = Distorted(image.Get(), mask.Get(), 17.5, 1);
        // Without this, a filter that did nothing would pass the comparisons below.
        EXPECT_NE(one, PixelsOf(image.Get()));
        for (const int threads : {0, 2, 4, 64})
            EXPECT_EQ(Distorted(image.Get(), mask.Get(), 17.5, threads), one) << threads;
    }
}

// The address space ends a megabyte past where the process stands, which leaves no room for a
// worker's stack.
TEST(Distort, DrawsTheTilesOfWorkersThatCannotStart)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "The thread sanitizer needs more memory of its own to start a thread.";
#endif
    const OwnedHandle source = RandomImage(61, 47, 1);
    const OwnedHandle mask = RandomImage(55, 50, 2);
    const Pixels one = Distorted(source.Get(), mask.Get(), 17.5, 1);
    MemHandle image = 0;
    mvImageCopy(&image, source.Get(), nullptr);
    const OwnedHandle owned(image);
    int answer = 0;
    EXPECT_EQ(RunInLittleMemory(
                  256,
                  [&] {
                      // Only the filter runs under the limit; the images and the result for one
                      // thread are made beforehand. The second function yields 0 only if the call
                      // answered 1 and its bytes equal that result.
                      int err = 0;
                      answer = DistortFilterImage(image, mask.Get(), 17.5, 64, {}, &err);
                  },
                  [&] { return answer != 1 || PixelsOf(image) != one; }),
              0);
}

TEST(Distort, AFlatMaskMovesNothingButTheLastColumnAndRow)
{
    const OwnedHandle image = MakeImage(3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const OwnedHandle mask = MakeImage(4, Pixels(16, 0xFF808080));
    EXPECT_THAT(Distorted(image.Get(), mask.Get(), 0, 1), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    // At intensity 50 the last column takes the pixel to its left and the last row the one above:
    // 3 becomes 2, 7 becomes 4, and the corner 9 becomes 5, one step both ways. At intensity 0
    // even these stay.
    EXPECT_THAT(Distorted(image.Get(), mask.Get(), 50, 1), ElementsAre(1, 2, 2, 4, 5, 5, 4, 5, 5));

    // Beyond the mask the image stays as it was.
    const OwnedHandle small = MakeImage(2, Pixels(2, 0xFF000000));
    EXPECT_THAT(Distorted(image.Get(), small.Get(), 50, 1), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
}

TEST(Distort, StaysInsideImagesOnePixelWideOrHigh)
{
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 9}, {9, 1}, {1, 1}}) {
        const OwnedHandle image = RandomImage(width, height, 3);
        const OwnedHandle mask = RandomImage(width, height, 4);
        const Pixels after = Distorted(image.Get(), mask.Get(), 50, 4);
        EXPECT_EQ(after.size(), size_t(width) * height);
    }
}

TEST(Distort, ReportsEachTileOnTheCallingThreadAndStopsWhenAsked)
{
    const OwnedHandle image = RandomImage(30, 30, 5);
    const OwnedHandle mask = RandomImage(30, 30, 6);
    steps.clear();
    Distorted(image.Get(), mask.Get(), 5, 4, {.Progress = RecordProgress});
    // One report of phase 0, a hundred of phase 1 with counts 0 to 99, and one of phase 2 with
    // count 100. The size is asserted first because the loop indexes up to steps[100].
    ASSERT_EQ(steps.size(), 102U);
    EXPECT_EQ(steps.front(), 0U);
    for (uint32_t i = 0; i < 100; ++i)
        EXPECT_EQ(steps[i + 1], 1U << 16 | i);
    EXPECT_EQ(steps.back(), 2U << 16 | 100);

    MemHandle copy = 0;
    int err = 0;
    mvImageCopy(&copy, image.Get(), &err);
    const OwnedHandle owned(copy);
    // A cancelled run still answers 1 and tells of the cancel only through the error. An answer of
    // 0 is for input it refuses, such as the 24-bit image below, although a mask may have 24 bits.
    EXPECT_EQ(DistortFilterImage(copy, mask.Get(), 5, 1, {.Abort = AbortAtOnce}, &err), 1);
    EXPECT_EQ(err, MVERR_ABORT);
    EXPECT_EQ(DistortFilterImage(MakeImage(1, {0}, 24).Get(), mask.Get(), 5, 1, {}, &err), 0);
}

} // namespace
} // namespace movra
