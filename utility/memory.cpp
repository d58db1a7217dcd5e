#include "utility/memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

// A test may define this to make memory run out on purpose; the program leaves it undefined.
extern "C" [[gnu::weak]] bool MovraMayAllocate();

namespace movra {
namespace {

// A handle is the number of a slot with, above it, a count of how often that slot was reused, so
// that a stale handle finds nothing instead of somebody else's block.
constexpr uint32_t kSlotLimit = 1U << 22;
constexpr uint32_t kSlotsPerPage = 1024;

struct Slot {
    std::atomic<MemHandle> Handle = 0; ///< 0 while the slot is free.
    std::atomic<int> LockCount = 0;
    void* Block = nullptr;
    MemHandle NextFree = 0;
};

// Pages never move or go, so finding a slot takes no lock; only taking and returning one does.
class HandleTable {
public:
    Slot* Find(MemHandle handle) const
    {
        Slot* slot = handle != 0 ? SlotOf(handle) : nullptr;
        return slot && slot->Handle == handle ? slot : nullptr;
    }

    MemHandle Add(void* block)
    {
        const std::lock_guard lock(mutex_);
        if (firstFree_ == 0 && !Grow())
            return 0;
        const MemHandle handle = firstFree_;
        Slot& slot = *SlotOf(handle);
        firstFree_ = slot.NextFree;
        slot.Block = block;
        slot.LockCount = 0;
        slot.Handle = handle;
        ++count_;
        return handle;
    }

    /// Returns the block that the handle named, if any.
    void* Remove(MemHandle handle)
    {
        const std::lock_guard lock(mutex_);
        Slot* slot = Find(handle);
        if (!slot)
            return nullptr;
        slot->Handle = 0;
        slot->NextFree = std::exchange(firstFree_, handle + kSlotLimit);
        --count_;
        return std::exchange(slot->Block, nullptr);
    }

    size_t Count() const { return count_; }

private:
    Slot* SlotOf(MemHandle handle) const
    {
        const uint32_t number = handle % kSlotLimit;
        Slot* page = pages_[number / kSlotsPerPage];
        return page ? page + number % kSlotsPerPage : nullptr;
    }

    bool Grow()
    {
        if (firstUnused_ == kSlotLimit)
            return false;
        auto& page = pages_[firstUnused_ / kSlotsPerPage];
        if (!page)
            page = new (std::nothrow) Slot[kSlotsPerPage];
        if (!page)
            return false;
        firstFree_ = firstUnused_++;
        return true;
    }

    std::array<std::atomic<Slot*>, kSlotLimit / kSlotsPerPage> pages_ = {};
    std::mutex mutex_;
    std::atomic<size_t> count_ = 0;
    MemHandle firstFree_ = 0;
    uint32_t firstUnused_ = 1;
};

constinit HandleTable handles;

// Lies before every block, which is how a resize knows where the zeros begin.
struct alignas(std::max_align_t) BlockHead {
    size_t Size;
};

constexpr size_t kLargestBlock = PTRDIFF_MAX - sizeof(BlockHead);

bool MayAllocate(size_t size)
{
    return size <= kLargestBlock && (MovraMayAllocate == nullptr || MovraMayAllocate());
}

BlockHead* HeadOf(void* block)
{
    return static_cast<BlockHead*>(block) - 1;
}

void* BlockAfter(void* allocation, size_t size, int* err)
{
    if (!allocation) {
        Fail(err, MVERR_OUT_OF_MEMORY);
        return nullptr;
    }
    return new (allocation) BlockHead{size} + 1;
}

// Frees the block when no handle is left for it.
MemHandle HandleOf(void* block, int* err)
{
    const MemHandle handle = block ? handles.Add(block) : 0;
    if (handle == 0) {
        mvFreePtr(block);
        return Fail(err, MVERR_OUT_OF_MEMORY);
    }
    return handle;
}

} // namespace

OwnedHandle CopyToHandle(std::span<const uint8_t> bytes, int* err)
{
    // Every byte is written at once, so the block is not cleared first.
    const size_t size = bytes.size();
    void* block =
        BlockAfter(MayAllocate(size) ? std::malloc(sizeof(BlockHead) + size) : nullptr, size, err);
    if (block)
        std::ranges::copy(bytes, static_cast<uint8_t*>(block));
    return OwnedHandle(HandleOf(block, err));
}

} // namespace movra

using namespace movra;

void* mvAllocPtr(size_t size, int* err)
{
    return BlockAfter(MayAllocate(size) ? std::calloc(1, sizeof(BlockHead) + size) : nullptr, size,
                      err);
}

void* mvReAllocPtr(void* block, size_t size, int* err)
{
    if (!block)
        return mvAllocPtr(size, err);
    const size_t oldSize = HeadOf(block)->Size;
    void* moved = BlockAfter(
        MayAllocate(size) ? std::realloc(HeadOf(block), sizeof(BlockHead) + size) : nullptr, size,
        err);
    if (moved && size > oldSize)
        std::memset(static_cast<char*>(moved) + oldSize, 0, size - oldSize);
    return moved;
}

void mvFreePtr(void* block)
{
    if (block)
        std::free(HeadOf(block));
}

MemHandle mvAlloc(size_t size, int* err)
{
    return HandleOf(mvAllocPtr(size, err), err);
}

int mvReAlloc(MemHandle handle, size_t size, int* err)
{
    Slot* slot = handles.Find(handle);
    if (!slot)
        return Fail(err, MVERR_INVALID_HANDLE);
    if (slot->LockCount > 0)
        return Fail(err, MVERR_ACCESS_DENIED);
    void* moved = mvReAllocPtr(slot->Block, size, err);
    if (moved)
        slot->Block = moved;
    return moved != nullptr;
}

void mvFree(MemHandle handle)
{
    if (handle != 0)
        mvFreePtr(handles.Remove(handle));
}

void* mvLock(MemHandle handle)
{
    Slot* slot = handles.Find(handle);
    if (!slot)
        return nullptr;
    ++slot->LockCount;
    return slot->Block;
}

void mvUnlock(MemHandle handle)
{
    if (Slot* slot = handles.Find(handle))
        --slot->LockCount;
}

size_t mvGetSize(MemHandle handle)
{
    const Slot* slot = handles.Find(handle);
    return slot ? HeadOf(slot->Block)->Size : 0;
}

size_t mvGetHandleCount()
{
    return handles.Count();
}
