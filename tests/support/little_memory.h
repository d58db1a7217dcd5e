// Code run with almost no address space left, in a child process that the limit cannot outlive.
#pragma once

#include <functional>

#include <sys/resource.h>

namespace movra {

/// Leaves the whole process, all its threads, `sparePages` of address space past where it stands,
/// while it lives.
class LittleAddressSpace {
public:
    explicit LittleAddressSpace(long sparePages);
    ~LittleAddressSpace();
    LittleAddressSpace(const LittleAddressSpace&) = delete;
    LittleAddressSpace& operator=(const LittleAddressSpace&) = delete;

    bool IsSet() const { return isSet_; }

private:
    rlimit before_ = {};
    bool isSet_ = false;
};

/// Runs `limited` in a child process whose address space ends `sparePages` past where the child
/// stands, lifts the limit, and answers what `check` then answers, as the child's exit status; -1
/// when the child did not exit by itself, 99 when the limit could not be set.
int RunInLittleMemory(long sparePages, const std::function<void()>& limited,
                      const std::function<int()>& check);

} // namespace movra
