#include "platform/module.h"

#include "platform/error_code.h"
#include "platform/file_search.h"
#include "platform/system_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <dlfcn.h>
#include <libintl.h>
#include <link.h>
#include <sys/statvfs.h>

namespace movra {
namespace {

constexpr const char* kProgramLink = "/proc/self/exe";
constexpr const char* kNoRoomForSegment = "failed to map segment from shared object";

// The loader explains itself only in a sentence of the user's language. That it ran out of memory
// shows in its own words for it, which the system's catalogue gives in the same language.
bool IsForWantOfMemory(const char* reason)
{
    return reason && (std::strstr(reason, std::strerror(ENOMEM)) ||
                      std::strstr(reason, dgettext("libc", kNoRoomForSegment)));
}

// Otherwise the file has to tell what is wrong.
int ExplainLoadFailure(const std::string& path, const char* reason)
{
    int err = 0;
    auto file = SystemFile::OpenToRead(path, err);
    if (!file)
        return IsNotFound(err) ? MVERR_MODULE_NOT_FOUND : err;
    char magic[SELFMAG] = {};
    if (!file->Read(magic, SELFMAG, err) || std::memcmp(magic, ELFMAG, SELFMAG) != 0)
        return MVERR_NOT_A_MODULE;
    // A volume that runs no code makes the loader say what it says when memory is short.
    struct statvfs volume = {};
    if (statvfs(path.c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC) != 0)
        return MVERR_ACCESS_DENIED;
    return IsForWantOfMemory(reason) ? MVERR_OUT_OF_MEMORY : MVERR_LIBRARY_NOT_FOUND;
}

} // namespace

Module::Module(void* handle) : handle_(handle, dlclose) {}

std::optional<Module> Module::Load(const std::string& path, int& err)
{
    // A program cannot be loaded by its name, and a bare name would be sought among the system's
    // libraries.
    const auto stamp = GetFileStamp(path);
    const bool isProgram = stamp && stamp == GetFileStamp(kProgramLink);
    const std::string absolute = AbsolutePath(path);
    void* handle = stamp ? dlopen(isProgram ? nullptr : absolute.c_str(), RTLD_NOW) : nullptr;
    if (!handle) {
        err = ExplainLoadFailure(path, dlerror());
        return std::nullopt;
    }
    return Module(handle);
}

void* Module::FindExport(const char* name) const
{
    void* address = dlsym(handle_.get(), name);
    void* self = nullptr;
    void* owner = nullptr;
    Dl_info info = {};
    const bool isOwn = address && dlinfo(handle_.get(), RTLD_DI_LINKMAP, &self) == 0 &&
                       dladdr1(address, &info, &owner, RTLD_DL_LINKMAP) != 0 && owner == self;
    return isOwn ? address : nullptr;
}

std::string GetProgramPath()
{
    std::error_code ignored;
    return std::filesystem::read_symlink(kProgramLink, ignored).string();
}

std::string GetModulePath(const void* address)
{
    Dl_info info = {};
    return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "";
}

} // namespace movra
