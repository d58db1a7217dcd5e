// Memory that can be handed from one module to another. Every function is thread-safe, but a
// block must not be resized or freed while another thread uses it.
#pragma once

#include "utility/export.h"

#include <stddef.h>
#include <stdint.h>

/// Names a block that may move when it is resized; 0 is none. A freed handle names nothing.
typedef uint32_t MemHandle;

/// A new block of zeros, or 0.
MV_API MemHandle mvAlloc(size_t size, int* err);

/// Resizes a block that is not locked. It keeps its bytes, and gains zeros.
MV_API int mvReAlloc(MemHandle handle, size_t size, int* err);

/// Frees a block; 0 is ignored.
MV_API void mvFree(MemHandle handle);

/// Pins a block until the matching mvUnlock and returns its bytes; null if the handle names none.
MV_API void* mvLock(MemHandle handle);
MV_API void mvUnlock(MemHandle handle);

/// The size of a block in bytes; 0 if the handle names none.
MV_API size_t mvGetSize(MemHandle handle);

/// How many blocks exist, which tells whether some work has leaked one.
MV_API size_t mvGetHandleCount(void);

/// A plain block of zeros, or null.
MV_API void* mvAllocPtr(size_t size, int* err);

/// Resizes a plain block like mvReAlloc and returns its new address; after null the old one holds.
MV_API void* mvReAllocPtr(void* block, size_t size, int* err);

/// Frees a plain block; null is ignored.
MV_API void mvFreePtr(void* block);

#ifdef __cplusplus
#include <span>
#include <utility>

namespace movra {

/// Frees its handle when it goes.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(MemHandle handle) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        mvFree(std::exchange(handle_, other.Release()));
        return *this;
    }
    ~OwnedHandle() { mvFree(handle_); }

    explicit operator bool() const { return handle_ != 0; }
    MemHandle Get() const { return handle_; }

    /// Hands the handle on to a new owner.
    MemHandle Release() { return std::exchange(handle_, 0); }

private:
    MemHandle handle_ = 0;
};

/// Keeps a block locked while it lives.
class LockedHandle {
public:
    explicit LockedHandle(MemHandle handle)
        : handle_(handle), bytes_(static_cast<uint8_t*>(mvLock(handle)), mvGetSize(handle))
    {}
    LockedHandle(const LockedHandle&) = delete;
    LockedHandle& operator=(const LockedHandle&) = delete;
    ~LockedHandle() { mvUnlock(handle_); }

    explicit operator bool() const { return bytes_.data() != nullptr; }

    /// The block's bytes; none if the handle names no block.
    std::span<uint8_t> Data() const { return bytes_; }

private:
    MemHandle handle_;
    std::span<uint8_t> bytes_;
};

/// A new block that holds a copy of the bytes; none, with a code, when memory has run out.
MV_EXPORT OwnedHandle CopyToHandle(std::span<const uint8_t> bytes, int* err);

} // namespace movra
#endif
