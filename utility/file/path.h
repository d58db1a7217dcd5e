// Taking paths apart. None of this looks at the disk; the views point into the argument.
#pragma once

#include "utility/export.h"

#include <string>
#include <string_view>

namespace movra {

/// What follows the last "/".
MV_EXPORT std::string_view mvGetFileNamefromFullPath(std::string_view path);

/// Everything up to and including the last "/"; empty when there is none.
MV_EXPORT std::string_view mvGetFolderfromFullPath(std::string_view path);

/// What follows the last dot of the file name; empty when there is none.
MV_EXPORT std::string_view mvCopyExtension(std::string_view path);

/// Whether the extension is the given one, in any letter case.
MV_EXPORT bool HasExtension(std::string_view path, std::string_view extension);

/// The path with the given extension in place of its own, or added.
MV_EXPORT std::string mvwChangeFileType(std::string_view path, std::string_view extension);

/// A name inside a folder, whether or not the folder ends in "/".
MV_EXPORT std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace movra
