// What is installed.
#pragma once

#include "utility/export.h"

#include <optional>
#include <string>

namespace movra {

/// The version "a.b.c" that a program, library or plug-in file exports as MVFILEVERSION; none
/// when it exports no version or cannot be loaded. Of programs only the running one can be asked.
MV_EXPORT std::optional<std::string> mvwGetFileVersion(const std::string& path);

/// Whether QuickTime movies can be handled. They always can: a plug-in for them brings its codecs
/// with it, and would not have loaded without them.
constexpr bool mvwIsInstallQT()
{
    return true;
}

} // namespace movra
