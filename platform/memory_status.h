// How much of the machine's memory is in use.
#pragma once

#include <cstdint>
#include <optional>

namespace movra {

/// Physical memory and swap space together, in bytes.
struct MemoryStatus {
    uint64_t Total = 0;
    uint64_t Available = 0; ///< Includes the file cache that the system would give up.
};

/// The present figures; none when the system does not tell them.
std::optional<MemoryStatus> GetMemoryStatus();

/// Whether less than a percentage of it is in use, or the system does not tell.
bool IsMemoryAvailable(int percent);

} // namespace movra
