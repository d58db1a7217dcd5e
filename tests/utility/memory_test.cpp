/*
 * Checks the rules of memory handles: what resizing keeps, what a freed handle still reaches, and
 * that threads can allocate side by side. Contents are read through BytesOf, which copies them
 * under a lock that ends with the call.
 */
#include "utility/memory.h"

#include "utility/bytes.h"

#include <gmock/gmock.h>

#include <thread>

namespace movra {
namespace {

using testing::ElementsAre;

Bytes BytesOf(MemHandle handle)
{
    const LockedHandle block(handle);
    return {block.Data().begin(), block.Data().end()};
}

TEST(Memory, ResizingKeepsBytesAndAddsZeros)
{
    const OwnedHandle block = CopyToHandle(Bytes{1, 2, 3, 4}, nullptr);
    ASSERT_TRUE(mvReAlloc(block.Get(), 2, nullptr));
    // Shrinking to 2 gave up the 3 and 4, so growing again must bring zeros, not the old bytes.
    ASSERT_TRUE(mvReAlloc(block.Get(), 5, nullptr));
    EXPECT_THAT(BytesOf(block.Get()), ElementsAre(1, 2, 0, 0, 0));

    int err = 0;
    EXPECT_FALSE(mvReAlloc(block.Get(), SIZE_MAX, &err));
    EXPECT_EQ(err, MVERR_OUT_OF_MEMORY);
    // While this lock is held the block cannot grow.
    const LockedHandle pinned(block.Get());
    EXPECT_FALSE(mvReAlloc(block.Get(), 1 << 20, &err));
    EXPECT_THAT(BytesOf(block.Get()), ElementsAre(1, 2, 0, 0, 0));
}

TEST(Memory, AFreedHandleNamesNothingEvenWhenItsPlaceIsReused)
{
    const MemHandle stale = mvAlloc(8, nullptr);
    mvFree(stale);
    // May take the place that stale had; freeing stale again below must not free it.
    const OwnedHandle successor(mvAlloc(3, nullptr));
    for (const MemHandle handle : {stale, MemHandle{0}, MemHandle{0xFFFFFFFF}}) {
        EXPECT_EQ(mvLock(handle), nullptr);
        mvFree(handle);
    }
    EXPECT_THAT(BytesOf(successor.Get()), ElementsAre(0, 0, 0));
}

TEST(Memory, ThreadsAllocateWhileOthersLock)
{
    const OwnedHandle shared = CopyToHandle(Bytes{7}, nullptr);
    // Counted with shared already there, and again once the workers have joined at the end of
    // their scope and freed what they own.
    const size_t before = mvGetHandleCount();
    const auto work = [&](uint8_t mark) {
        std::vector<OwnedHandle> own;
        for (int i = 0; i < 3000; ++i) {
            own.push_back(CopyToHandle(Bytes{mark}, nullptr));
            ASSERT_EQ(BytesOf(shared.Get()), Bytes{7});
            if (i % 3 == 0)
                own.pop_back();
        }
        for (const OwnedHandle& handle : own)
            ASSERT_EQ(BytesOf(handle.Get()), Bytes{mark});
    };
    {
        const std::jthread workers[] = {std::jthread(work, 1), std::jthread(work, 2),
                                        std::jthread(work, 3), std::jthread(work, 4)};
    }
    EXPECT_EQ(mvGetHandleCount(), before);
}

} // namespace
} // namespace movra
