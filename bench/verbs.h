// What movra-bench can be asked to do.
#pragma once

#include <span>
#include <string>

namespace movra {

/// What follows the verb on the command line.
using Arguments = std::span<const std::string>;

/// Each prints its figures as one line of JSON, or answers false with the pending error set.
bool BenchSave(Arguments arguments);
bool BenchUndo(Arguments arguments);

} // namespace movra
