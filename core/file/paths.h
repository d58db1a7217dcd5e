// Paths in X-sheets. A file stores them with ":" for a separator and relative to its own folder,
// so that a scene's folder can be moved.
//
// A file from another system may name a drive ("C::cels:") or a server ("::host:share:"). Such a
// path is held as "C:/cels/" or "//host/share/", and stored again exactly as it came.
#pragma once

#include "core/score/records.h"

#include <optional>
#include <string>
#include <string_view>

namespace movra {

/// A stored path with its separators turned into "/".
std::string cmConvertMacPath(std::string_view stored);

/// An absolute path without ".", ".." and doubled separators. The disk is not asked.
std::string cmNormalizePath(std::string_view path);

/// The absolute folder of a sheet's file, ending in "/".
std::string SheetFolderOf(const std::string& sheetPath);

/// What a stored path, or a stored folder, means in a sheet that lies in `sheetFolder`.
std::string ResolveStoredPath(std::string_view stored, std::string_view sheetFolder);
std::string cmResolveFolderPath(std::string_view stored, std::string_view sheetFolder);

/// The reverse; nothing for a path that would need a name with ":" or "\" in it.
std::optional<std::string> ToStoredPath(const std::string& path, std::string_view sheetFolder);

/// The file of a cel.
std::string cmMakeCelPath(const CelRecord& cel, const CelBankRecord& celBank);

/// Whether a path has the extension of an X-sheet.
bool cmIsScoreFile(std::string_view path);

} // namespace movra
