// Loading shared libraries and plug-in files at run time.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace movra {

/// A loaded module. It is unloaded when its last owner goes.
class Module {
public:
    /// Loads the file at `path`, which may also be the running program's own.
    static std::optional<Module> Load(const std::string& path, int& err);

    /// The address of what the module itself exports under `name`, or null. What only the
    /// libraries behind it export does not count.
    void* FindExport(const char* name) const;

private:
    explicit Module(void* handle);

    std::unique_ptr<void, int (*)(void*)> handle_;
};

/// The file of the running program.
std::string GetProgramPath();

/// The file of the library or plug-in that holds the given function or constant.
std::string GetModulePath(const void* address);

} // namespace movra
