// What the fuzz targets share. Each target defines LLVMFuzzerTestOneInput, which libFuzzer calls
// with its inputs, and the replay of the kept inputs with each of those.
#pragma once

#include "utility/bytes.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace movra {

/// Loads the shipped file and effect plug-ins, once; aborts if it cannot.
void LoadPlugIns();

/// A folder of this process's own, removed when it ends, with a copy of the sample scene: a sheet
/// written there finds the sample's cels.
const std::string& WorkFolder();

/// Writes an input to a file of the work folder, and answers its path.
std::string WriteInput(ByteSpan input, std::string_view name);

/// Stops the process, so that the fuzzer keeps the input, when a condition that must hold does not.
void Expect(bool condition, const char* what);

} // namespace movra
