#include "tests/support/allocations.h"

#include "utility/export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

thread_local int allocationsLeft = -1;

bool MaySucceed() noexcept
{
    if (allocationsLeft == 0)
        return false;
    allocationsLeft -= allocationsLeft > 0;
    return true;
}

void* TryToAllocate(size_t size) noexcept
{
    return MaySucceed() ? std::malloc(size) : nullptr;
}

void* Allocate(size_t size)
{
    void* block = TryToAllocate(size);
    return block ? block : throw std::bad_alloc();
}

[[gnu::noinline]] void Release(void* block) noexcept
{
    std::free(block);
}

} // namespace

// The memory handles of the utility library ask this before each block.
MV_API bool MovraMayAllocate()
{
    return MaySucceed();
}

// clang-format off
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return TryToAllocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return TryToAllocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
// clang-format on

namespace movra {

void FailAllocationsAfter(int count)
{
    allocationsLeft = count;
}

int FailInTurn(const std::function<bool()>& command, const std::function<void()>& afterFailure)
{
    for (int allowed = 0; !testing::Test::HasFailure(); ++allowed) {
        FailAllocationsAfter(allowed);
        bool succeeded = false;
        try {
            succeeded = command();
        } catch (const std::bad_alloc&) {
            FailAllocationsAfter(-1);
            ADD_FAILURE() << "Allocation " << allowed + 1 << " failed with an exception.";
            return 0;
        }
        FailAllocationsAfter(-1);
        if (succeeded)
            return allowed;
        afterFailure();
    }
    return 0;
}

} // namespace movra
