/*
 * Fills the host's block with what one file plug-in reads and writes, partly from its description
 * and partly from values that are the same for every caller.
 */
#include "plugins/common/file_format.h"

#include "utility/text.h"

namespace movra {

int DescribeFormat(FilePlugInParam& block, const FormatDescription& description)
{
    block.Header.InterfaceVersion = MV_INTERFACE_VERSION;
    FileFormat& format = block.Format;
    SetFieldText(format.Name, description.Name);
    SetFieldText(format.Extensions, description.Extensions);
    format.Reserved = 1;
    format.TypeCodes[0] = description.TypeCode;
    // Only the first type code is set, so the count must stay 1.
    format.TypeCodeCount = 1;
    format.ReadDataKinds = description.ReadDataKinds;
    format.WriteDataKinds = description.WriteDataKinds;
    // The limits come from the shared constant; a description has no say in them.
    format.MaxWidth = kMaxImageSide;
    format.MaxHeight = kMaxImageSide;
    format.Capabilities = description.Capabilities;
    return 1;
}

} // namespace movra
