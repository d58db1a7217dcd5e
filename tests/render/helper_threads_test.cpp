#include "render/compose/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace movra {
namespace {

// Leases one after another, some of them after the helpers have gone to sleep: each has no more
// helpers than it asked for, each helper at most once, and none of them still at work once the
// lease has ended.
TEST(HelperThreads, ALeaseEndsOnlyWhenItsHelpersHaveLeft)
{
    HelperThreads helpers;
    int helped = 0;
    for (int round = 0; round < 60; ++round) {
        const int count = 1 + round % 3;
        std::atomic<int> started = 0;
        std::atomic<int> ended = 0;
        const std::function<void()> work = [&] {
            ++started;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++ended;
        };
        {
            const HelperThreads::Lease lease = helpers.Hire(count, work);
            ASSERT_TRUE(lease);
            if (round % 2 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_LE(started, count);
        EXPECT_EQ(ended, started.load());
        helped += started;
        if (round % 10 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(helped, 0);
}

TEST(HelperThreads, AreLeasedToOneRunAtATime)
{
    HelperThreads helpers;
    const std::function<void()> work = [] {};
    {
        const HelperThreads::Lease first = helpers.Hire(2, work);
        EXPECT_TRUE(first);
        EXPECT_FALSE(helpers.Hire(2, work));
    }
    EXPECT_TRUE(helpers.Hire(2, work));
}

} // namespace
} // namespace movra
