#include "platform/system_file.h"

#include "platform/error_code.h"
#include "platform/file_search.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movra {
namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 0777;

bool FailWithErrno(int& err)
{
    err = ErrorFromErrno(errno);
    return false;
}

std::string FolderOf(const std::string& path)
{
    const size_t separator = path.rfind('/');
    return separator == std::string::npos ? "./" : path.substr(0, separator + 1);
}

// Like open(2), but a missing folder is told from a missing file.
int OpenDescriptor(const std::string& path, int flags, int& err)
{
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        FailWithErrno(err);
        if (err == MVERR_FILE_NOT_FOUND && !GetFileStamp(FolderOf(path)))
            err = MVERR_PATH_NOT_FOUND;
    }
    return descriptor;
}

std::string FollowLinks(const std::string& path)
{
    std::error_code failure;
    const auto target = std::filesystem::canonical(path, failure);
    return failure ? AbsolutePath(path) : target.string();
}

// A file system without owners or modes must not stop a save, so failures here do not count.
void TakeOverPermissions(int descriptor, const struct stat& original)
{
    if (fchown(descriptor, original.st_uid, original.st_gid) != 0)
        std::ignore = fchown(descriptor, static_cast<uid_t>(-1), original.st_gid);
    fchmod(descriptor, original.st_mode & kPermissionBits);
}

// Makes a rename outlast a power cut. The new file is in place whether or not this works.
void FlushFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

std::optional<SystemFile> SystemFile::OpenToRead(const std::string& path, int& err)
{
    // Without O_NONBLOCK, a path that leads to a pipe would hang right here.
    SystemFile file(OpenDescriptor(path, O_RDONLY | O_NONBLOCK, err));
    if (file.descriptor_ < 0)
        return std::nullopt;
    struct stat status = {};
    if (fstat(file.descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        err = MVERR_ACCESS_DENIED;
        return std::nullopt;
    }
    return file;
}

std::optional<SystemFile> SystemFile::CreateNew(const std::string& path, int& err)
{
    SystemFile file(OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL, err));
    if (file.descriptor_ < 0)
        return std::nullopt;
    return file;
}

std::optional<SystemFile> SystemFile::BeginReplacement(const std::string& path, int& err)
{
    std::string target = FollowLinks(path);
    struct stat original = {};
    const bool exists = stat(target.c_str(), &original) == 0;
    if (exists && (!S_ISREG(original.st_mode) || IsReadOnlyFile(target))) {
        err = MVERR_ACCESS_DENIED;
        return std::nullopt;
    }

    const std::string stem = FolderOf(target) + ".movra-" + std::to_string(getpid()) + '-';
    for (int attempt = 0;; ++attempt) {
        std::string draft = stem + std::to_string(attempt) + ".tmp";
        int reason = 0;
        if (auto file = CreateNew(draft, reason)) {
            file->draftPath_ = std::move(draft);
            file->targetPath_ = std::move(target);
            if (exists)
                TakeOverPermissions(file->descriptor_, original);
            return file;
        }
        if (reason != MVERR_ALREADY_EXISTS) {
            err = reason;
            return std::nullopt;
        }
    }
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), position_(other.position_),
      writeFailure_(other.writeFailure_), draftPath_(std::exchange(other.draftPath_, {})),
      targetPath_(std::move(other.targetPath_))
{}

SystemFile::~SystemFile()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!draftPath_.empty())
        unlink(draftPath_.c_str());
}

bool SystemFile::Read(void* buffer, size_t size, int& err)
{
    for (size_t done = 0; done < size;) {
        const ssize_t count = TEMP_FAILURE_RETRY(
            pread(descriptor_, static_cast<char*>(buffer) + done, size - done, off_t(position_)));
        if (count <= 0) {
            err = count == 0 ? MVERR_END_OF_FILE : ErrorFromErrno(errno);
            return false;
        }
        done += count;
        position_ += count;
    }
    return true;
}

bool SystemFile::Write(const void* buffer, size_t size, int& err)
{
    for (size_t done = 0; done < size;) {
        const ssize_t count = TEMP_FAILURE_RETRY(pwrite(
            descriptor_, static_cast<const char*>(buffer) + done, size - done, off_t(position_)));
        if (count <= 0) {
            err = writeFailure_ = count == 0 ? MVERR_DISK_FULL : ErrorFromErrno(errno);
            return false;
        }
        done += count;
        position_ += count;
    }
    return true;
}

std::optional<uint64_t> SystemFile::Size(int& err) const
{
    struct stat status = {};
    if (fstat(descriptor_, &status) != 0) {
        FailWithErrno(err);
        return std::nullopt;
    }
    return status.st_size;
}

bool SystemFile::Commit(int& err)
{
    if (writeFailure_ != 0) {
        err = writeFailure_;
        return false;
    }
    if (draftPath_.empty())
        return true;

    const std::string folder = FolderOf(targetPath_);
    if (fsync(descriptor_) != 0 || close(std::exchange(descriptor_, -1)) != 0 ||
        std::rename(draftPath_.c_str(), targetPath_.c_str()) != 0)
        return FailWithErrno(err);
    draftPath_.clear();
    FlushFolder(folder);
    return true;
}

bool RemoveFile(const std::string& path, int& err)
{
    return unlink(path.c_str()) == 0 || FailWithErrno(err);
}

bool CreateFolder(const std::string& path, int& err)
{
    return mkdir(path.c_str(), kPermissionBits) == 0 || FailWithErrno(err);
}

bool CreateFolders(const std::string& path, int& err)
{
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    if (failure)
        err = ErrorFromErrno(failure.value());
    return !failure;
}

} // namespace movra
