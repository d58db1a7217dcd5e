// Memory that runs out on purpose. A test binary that uses this has every `new` and every block of
// the memory handles counted, on the thread that asks for it.
#pragma once

#include <functional>

namespace movra {

/// Lets this thread's allocations fail once `count` more have succeeded; with a negative count,
/// all succeed.
void FailAllocationsAfter(int count);

/// Lets all of this thread's allocations succeed until FailAllocationsAfter is called again, and
/// answers the count that was left, so that it can be given back.
int PostponeAllocationFailures();

/// Lets memory run out at each allocation in turn, from the first, until `command` succeeds, and
/// has `afterFailure` look at what each failure left. Answers how many failed; stops at a failed
/// expectation.
int FailInTurn(const std::function<bool()>& command, const std::function<void()>& afterFailure);

} // namespace movra
