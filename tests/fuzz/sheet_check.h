// What the two targets of X-sheet files check: what the readers take from a file saves, loads again
// the same, and renders.
#pragma once

#include "tests/fuzz/fuzz.h"

namespace movra {

void CheckSheetFile(ByteSpan file);

} // namespace movra
