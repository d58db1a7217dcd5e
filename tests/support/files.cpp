/*
 * Gives tests files to work on and makes writing them fail in chosen ways. The folder and limit
 * classes change something in the constructor and undo it in the destructor, so a change lasts as
 * long as its object. FullDisk acts on the whole process, while ReadOnlyFolder combines the
 * folder's mode with a capability of the calling thread.
 */
#include "tests/support/files.h"

#include "platform/file_search.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace movra {

namespace fs = std::filesystem;

// A process that cannot make its folder has nowhere to go on, but says why before it stops.
TempFolder::TempFolder() : path_(fs::canonical(fs::temp_directory_path()) / "movra-test-XXXXXX")
{
    // mkdtemp replaces the X's inside path_ itself, so from here on it holds the real name.
    if (!mkdtemp(path_.data())) {
        std::perror(("Cannot make " + path_).c_str());
        std::abort();
    }
}

// A folder that cannot be removed stays behind, with a word on why: what the test found stands.
TempFolder::~TempFolder()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code failure;
    fs::remove_all(path_, failure);
    if (failure)
        std::fprintf(stderr, "Cannot remove %s: %s\n", path_.c_str(), failure.message().c_str());
}

std::string TempFolder::operator/(std::string_view name) const
{
    // For "a/b.txt" this makes the folder "a" but not the file.
    const fs::path path = fs::path(path_) / name;
    fs::create_directories(path.parent_path());
    return path;
}

std::vector<std::string> TempFolder::Names() const
{
    return List(path_);
}

std::vector<std::string> TempFolder::List(const std::string& folder)
{
    std::vector<std::string> names;
    for (const FolderEntry& entry : ListFolder(folder))
        names.push_back(entry.Name);
    return names;
}

FullDisk::FullDisk(size_t room)
{
    // Without this, a write past the limit would end the process with a signal; ignored, it lets
    // the write fail with an error. The signal stays ignored after the object has gone.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    // Only the soft limit changes: a process without privileges could not raise a lowered hard
    // limit again.
    const rlimit limit = {room, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &before_);
}

std::string ReadText(const std::string& path)
{
    std::ostringstream text;
    // Reads until the stream ends without asking for a size, which also suits files under /proc. A
    // file that cannot be opened gives an empty text.
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

Bytes ReadBytes(const std::string& path)
{
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

void WriteText(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void WriteBytes(const std::string& path, ByteSpan bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

void MakeReadOnly(const std::string& path)
{
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

namespace {

// Switches the superuser's right to write past permissions on or off for the calling thread, and
// answers whether it was on.
bool SetWriteOverride(bool isOn)
{
    // Process id 0 means the calling thread. This version of the interface takes two data blocks,
    // the first of which holds capabilities 0 to 31.
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data = {};
    if (syscall(SYS_capget, &header, data.data()) != 0)
        return false;
    constexpr uint32_t kOverride = 1U << CAP_DAC_OVERRIDE;
    const bool wasOn = (data[0].effective & kOverride) != 0;
    // A capability can become effective only while it is permitted. Switching it off leaves the
    // permitted bit alone, so that it can be switched on again later.
    if (isOn && (data[0].permitted & kOverride) != 0)
        data[0].effective |= kOverride;
    else if (!isOn)
        data[0].effective &= ~kOverride;
    syscall(SYS_capset, &header, data.data());
    return wasOn;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string path) : path_(std::move(path))
{
    // The right to search stays, so what the folder holds can still be reached by name.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    hadOverride_ = SetWriteOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The override comes back only if it was on before, and must do so on the thread that made the
    // object. The folder ends with full rights for its owner, whatever its mode was.
    if (hadOverride_)
        SetWriteOverride(true);
    fs::permissions(path_, fs::perms::owner_all);
}

Bytes FromHex(std::string_view digits)
{
    Bytes bytes;
    // Blanks are skipped only before a pair. "0A ff" gives 10 from position 0, then skips the
    // blank at 2 and gives 255 from position 3.
    for (size_t at = 0; (at = digits.find_first_not_of(' ', at)) != digits.npos; at += 2)
        bytes.push_back(std::stoi(std::string(digits.substr(at, 2)), nullptr, 16));
    return bytes;
}

} // namespace movra
