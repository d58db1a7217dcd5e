// How the shared libraries and plug-ins offer their functions. Plain C.
//
// Unless it says otherwise, a function that takes `int* err` answers nonzero on success, and zero
// with a code of platform/error_code.h in *err on failure. `err` may be null.
#pragma once

#include "platform/error_code.h"

/// Marks what a module exports; everything else is hidden.
#define MV_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
/// An exported function that C can call. No exception leaves it.
#define MV_API extern "C" MV_EXPORT

#include <new>

namespace movra {

/// Reports a failure through `err` and gives the zero that goes with it.
inline int Fail(int* err, int code)
{
    if (err)
        *err = code;
    return 0;
}

/// Runs the body of an exported function, and turns what it throws into zero and a code.
template <class Body>
auto Guarded(int* err, Body body) noexcept -> decltype(body())
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        Fail(err, MVERR_OUT_OF_MEMORY);
    } catch (...) {
        Fail(err, MVERR_INVALID_DATA);
    }
    return decltype(body())();
}

} // namespace movra
#else
#define MV_API MV_EXPORT
#endif
