// X-sheet files of 2009 and 2010. The input's first byte chooses the version, and the rest follows
// it, so that every change lands in the older reader.
#include "tests/fuzz/sheet_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    movra::Bytes file;
    movra::AppendBigEndian<int16_t>(file, data[0] % 2 == 0 ? 2009 : 2010);
    file.insert(file.end(), data + 1, data + size);
    movra::CheckSheetFile(file);
    return 0;
}
