// How a file plug-in describes itself.
#pragma once

#include "plugin-manager/api/file_plug_in.h"

namespace movra {

/// The widest and highest image that the file plug-ins read or write.
inline constexpr int kMaxImageSide = 20000;

struct FormatDescription {
    const char* Name;
    const char* Extensions;
    uint32_t TypeCode;
    uint16_t ReadDataKinds;
    uint16_t WriteDataKinds;
    uint32_t Capabilities;
};

/// Answers FILE_GET_INFORMATION.
int DescribeFormat(FilePlugInParam& block, const FormatDescription& description);

} // namespace movra
