// Numbers that a long run gives a test on the command line, as in `core-tests --rounds=200`.
#pragma once

#include <string_view>

namespace movra {

/// The number after `--name=`, or `fallback` when the command line has none.
int CommandLineNumber(std::string_view name, int fallback);

/// Keeps what the test framework has left of the command line.
void KeepCommandLine(int argc, char** argv);

} // namespace movra
