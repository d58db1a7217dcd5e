// A plug-in's settings record, kept in its plug-in handle from the first call to the last.
#pragma once

#include "plugins/common/file_format.h"

#include <cstring>

namespace movra {

/// Answers FILE_GET_INFORMATION with a new handle that holds the record.
template <class Record>
int DescribeWithSettings(FilePlugInParam& block, const FormatDescription& format,
                         const Record& record, int* err)
{
    block.PlugInHandle = mvAlloc(sizeof(Record), err);
    if (!block.PlugInHandle)
        return 0;
    std::memcpy(mvLock(block.PlugInHandle), &record, sizeof record);
    mvUnlock(block.PlugInHandle);
    return DescribeFormat(block, format);
}

/// Runs `use` on the record of a handle that holds one, and answers what it does; 0 with
/// MVERR_INVALID_HANDLE for any other handle.
template <class Record, class Use>
int UseSettings(MemHandle handle, int* err, Use use)
{
    if (mvGetSize(handle) != sizeof(Record))
        return Fail(err, MVERR_INVALID_HANDLE);
    auto* record = static_cast<Record*>(mvLock(handle));
    const int answer = use(*record);
    mvUnlock(handle);
    return answer;
}

/// Answers FILE_DESTROY: saves the record and frees the handle.
template <class Record>
int DestroySettings(const FilePlugInParam& block, void (*save)(const Record&))
{
    int ignored = 0;
    UseSettings<Record>(block.PlugInHandle, &ignored, [&](const Record& record) {
        save(record);
        return 1;
    });
    mvFree(block.PlugInHandle);
    return 1;
}

} // namespace movra
