#include "platform/memory_status.h"

#include <fstream>
#include <limits>
#include <string>

namespace movra {

std::optional<MemoryStatus> GetMemoryStatus()
{
    // Each line reads like "MemTotal:   16310272 kB".
    std::ifstream figures("/proc/meminfo");
    MemoryStatus status;
    std::string label;
    uint64_t kilobytes = 0;
    while (figures >> label >> kilobytes) {
        if (label == "MemTotal:" || label == "SwapTotal:")
            status.Total += kilobytes * 1024;
        else if (label == "MemAvailable:" || label == "SwapFree:")
            status.Available += kilobytes * 1024;
        figures.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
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
