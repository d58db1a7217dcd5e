#include "tests/support/allocations.h"

#include "utility/export.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

thread_local int allocationsLeft = -1;

bool MaySucceed() noexcept
{
    if (allocationsLeft == 0)
        return false;
    allocationsLeft -= allocationsLeft > 0;
    return true;
}

bool IsInQt(const void* caller) noexcept
{
    Dl_info library{};
    return dladdr(caller, &library) != 0 && library.dli_fname &&
           (std::strstr(library.dli_fname, "libQt6") || std::strstr(library.dli_fname, "/qt6/"));
}

// How many libraries have been loaded and unloaded so far: what an address belongs to stays as it
// was until this changes.
unsigned long long LibraryChanges() noexcept
{
    unsigned long long changes = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t size, void* data) {
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(library->dlpi_subs))
                *static_cast<unsigned long long*>(data) = library->dlpi_adds + library->dlpi_subs;
            return 1;
        },
        &changes);
    return changes;
}

// What the places that allocate belong to. Looking it up searches a library's symbols, which took
// most of the time of a test that lets thousands of allocations fail in turn; a place allocates
// again and again.
struct Callers {
    static constexpr size_t kSize = 4096;
    struct Entry {
        const void* Caller = nullptr;
        bool IsQts = false;
    };
    std::array<Entry, kSize> Entries{};
    unsigned long long LibraryChanges = 0;
};
thread_local Callers callers;

// Qt's own bookkeeping cannot give up halfway, so what it allocates for itself is left alone: only
// the program's allocations, and those of the libraries it calls for them, run out.
bool IsQtsOwn(const void* caller) noexcept
{
    if (const unsigned long long changes = LibraryChanges(); changes != callers.LibraryChanges) {
        callers.Entries.fill({});
        callers.LibraryChanges = changes;
    }
    Callers::Entry& entry =
        callers.Entries[(reinterpret_cast<uintptr_t>(caller) >> 2) % Callers::kSize];
    if (entry.Caller != caller)
        entry = {caller, IsInQt(caller)};
    return entry.IsQts;
}

void* TryToAllocate(size_t size, const void* caller) noexcept
{
    const bool counts = allocationsLeft >= 0 && !IsQtsOwn(caller);
    return !counts || MaySucceed() ? std::malloc(size) : nullptr;
}

void* Allocate(size_t size, const void* caller)
{
    void* block = TryToAllocate(size, caller);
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

[[gnu::noinline]] void* operator new(size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}

[[gnu::noinline]] void* operator new[](size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}

[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t& /*unused*/) noexcept
{
    return TryToAllocate(size, __builtin_return_address(0));
}

[[gnu::noinline]] void* operator new[](size_t size, const std::nothrow_t& /*unused*/) noexcept
{
    return TryToAllocate(size, __builtin_return_address(0));
}

// clang-format off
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

int PostponeAllocationFailures()
{
    return std::exchange(allocationsLeft, -1);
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
