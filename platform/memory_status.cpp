#include "platform/memory_status.h"

#include <cstdio>
#include <cstring>

namespace movra {

std::optional<MemoryStatus> GetMemoryStatus()
{
    // Each line reads like "MemTotal:   16310272 kB". It is asked when memory runs short, and so
    // takes none for itself.
    std::FILE* figures = std::fopen("/proc/meminfo", "r");
    if (!figures)
        return std::nullopt;
    MemoryStatus status;
    char label[64];
    unsigned long long kilobytes = 0;
    while (std::fscanf(figures, "%63s %llu%*[^\n]", label, &kilobytes) == 2) {
        const auto is = [&label](const char* name) { return std::strcmp(label, name) == 0; };
        if (is("MemTotal:") || is("SwapTotal:"))
            status.Total += kilobytes * 1024;
        else if (is("MemAvailable:") || is("SwapFree:"))
            status.Available += kilobytes * 1024;
    }
    std::fclose(figures);
    if (status.Total == 0)
        return std::nullopt;
    return status;
}

bool IsMemoryAvailable(int percent)
{
    const auto status = GetMemoryStatus();
    return !status || status->Total * percent + status->Available * 100 > status->Total * 100;
}

} // namespace movra
