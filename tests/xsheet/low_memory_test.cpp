#include "tests/core/fixture.h"
#include "tests/support/allocations.h"
#include "xsheet/commands/value_commands.h"

namespace movra {
namespace {

using LowMemoryValues = CoreTest;

// An edit that ran out of memory is made again once a cached cel has been freed; random offsets
// then start again from their seed, with the first of an alternation not below zero.
TEST_F(LowMemoryValues, RandomInputMadeAgainForMemoryDrawsWhatItWouldHaveAtOnce)
{
    score.Layers[0].ShownParameter = ParameterID::LayerTapPositionX;
    Select(LayerColumn(0), 0, 9);
    // Ranges that change across the selection.
    const RandomInputInfo info = {.PlusStart = 5,
                                  .MinusStart = 3,
                                  .PlusEnd = 20,
                                  .MinusEnd = 1,
                                  .Relative = true,
                                  .Alternation = true};
    const ScoreData before = score;
    ASSERT_TRUE(cmRandomSelection(window, info, 3));
    const ScoreData atOnce = score;

    int retried = 0;
    host.Purge = [&] {
        ++retried;
        FailAllocationsAfter(-1);
        return true;
    };
    score = before;
    for (int count = 0, last = -1; retried != last; ++count) {
        last = retried;
        FailAllocationsAfter(count);
        const bool done = cmRandomSelection(window, info, 3);
        FailAllocationsAfter(-1);
        ASSERT_TRUE(done) << count;
        EXPECT_EQ(score, atOnce) << count;
        score = before;
    }
    EXPECT_GT(retried, 0);
}

} // namespace
} // namespace movra
