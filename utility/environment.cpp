/*
 * Loads a module to read its exported version text.
 */
#include "utility/environment.h"

#include "platform/module.h"

namespace movra {

std::optional<std::string> mvwGetFileVersion(const std::string& path)
{
    int err = 0;
    const auto module = Module::Load(path, err);
    const void* version = module ? module->FindExport("MVFILEVERSION") : nullptr;
    if (!version)
        return std::nullopt;
    // Copied into the result while the module is still held.
    return static_cast<const char*>(version);
}

} // namespace movra
