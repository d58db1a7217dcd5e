// X-sheet files as they come, of any version.
#include "tests/fuzz/sheet_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    movra::CheckSheetFile({data, size});
    return 0;
}
