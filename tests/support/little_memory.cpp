/*
 * Caps the address space at its present size plus some pages, and runs code under that cap in a
 * forked child, so that the parent keeps its own limit.
 */
#include "tests/support/little_memory.h"

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace movra {

LittleAddressSpace::LittleAddressSpace(long sparePages)
{
    // The first number in statm is the total size in pages, the quantity that RLIMIT_AS limits.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    isSet_ = getrlimit(RLIMIT_AS, &before_) == 0;
    const rlimit limit = {rlim_t(pages + sparePages) * rlim_t(sysconf(_SC_PAGESIZE)),
                          before_.rlim_max};
    isSet_ = isSet_ && setrlimit(RLIMIT_AS, &limit) == 0;
}

LittleAddressSpace::~LittleAddressSpace()
{
    if (isSet_)
        setrlimit(RLIMIT_AS, &before_);
}

int RunInLittleMemory(long sparePages, const std::function<void()>& limited,
                      const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        {
            // The inner block ends the limit before `check` runs, so `check` has memory again.
            const LittleAddressSpace limit(sparePages);
            if (!limit.IsSet())
                _exit(99);
            limited();
        }
        // _exit skips the exit handlers and buffered output inherited from the parent. Only the
        // low 8 bits of the answer arrive.
        _exit(check());
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace movra
