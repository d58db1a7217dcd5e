#include "tests/support/little_memory.h"

#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace movra {

int RunInLittleMemory(long sparePages, const std::function<void()>& limited,
                      const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit = {rlim_t(pages + sparePages) * rlim_t(sysconf(_SC_PAGESIZE)), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(99);
        limited();
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_AS, &limit);
        _exit(check());
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace movra
