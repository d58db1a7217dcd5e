/*
 * Reads and writes files through descriptors, and replaces a file by way of a draft in the same
 * folder. BeginReplacement clears away abandoned drafts, then creates and locks its own; Write
 * fills it, and Commit flushes it and renames it over the target. A SystemFile owns its descriptor
 * and its draft, so destroying one that was not committed closes the first and deletes the second.
 * Writing keeps its first obstacle in mind: once a write has failed, Commit refuses.
 */
#include "platform/system_file.h"

#include "platform/error_code.h"
#include "platform/file_search.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movra {
namespace {

// The process's umask still takes bits away from this when a file is created.
constexpr mode_t kNewFileMode = 0666;
// Leaves out the set-user-ID, set-group-ID and sticky bits.
constexpr mode_t kPermissionBits = 0777;
constexpr const char* kDraftEnding = ".tmp";

bool FailWithErrno(int& err)
{
    err = ErrorFromErrno(errno);
    return false;
}

std::string FolderOf(const std::string& path)
{
    // The slash stays on, so a name can be appended directly: "/a/b.txt" gives "/a/" and "b.txt"
    // gives "./".
    const size_t separator = path.rfind('/');
    return separator == std::string::npos ? "./" : path.substr(0, separator + 1);
}

// Like open(2), but a missing folder is told from a missing file.
int OpenDescriptor(const std::string& path, int flags, int& err)
{
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        FailWithErrno(err);
        // open reports ENOENT in both cases, so the folder is looked up to tell them apart.
        if (err == MVERR_FILE_NOT_FOUND && !GetFileStamp(FolderOf(path)))
            err = MVERR_PATH_NOT_FOUND;
    }
    return descriptor;
}

std::string FollowLinks(const std::string& path)
{
    std::error_code failure;
    // Renaming onto a link would replace the link itself, so the real target is found first.
    // canonical fails for a file that does not exist yet, which then keeps its plain absolute
    // path.
    const auto target = std::filesystem::canonical(path, failure);
    return failure ? AbsolutePath(path) : target.string();
}

// A file system without owners or modes must not stop a save, so failures here do not count.
void TakeOverPermissions(int descriptor, const struct stat& original)
{
    // Giving a file to another owner usually takes privileges. When that is refused, the group
    // alone is tried, with -1 leaving the owner as it is.
    if (fchown(descriptor, original.st_uid, original.st_gid) != 0)
        std::ignore = fchown(descriptor, static_cast<uid_t>(-1), original.st_gid);
    fchmod(descriptor, original.st_mode & kPermissionBits);
}

// A draft is named for its target and for the process that writes it, so that a later save of the
// same file can clear away what a writer that was killed left beside it.
std::string DraftPrefix(const std::string& target)
{
    // FNV-1a: the same in every build, so that any version finds the drafts of another.
    uint64_t key = 0xCBF29CE484222325U;
    for (const char c : target.substr(target.rfind('/') + 1))
        key = (key ^ static_cast<uint8_t>(c)) * 0x100000001B3U;
    // 16 hex digits and the closing zero. The prefix is thus 24 characters long, however long the
    // target's name is.
    std::array<char, 17> digits = {};
    std::snprintf(digits.data(), digits.size(), "%016" PRIx64, key);
    return ".movra-" + std::string(digits.data()) + '-';
}

bool IsRunning(pid_t process)
{
    // Signal 0 is not delivered but only checks the process. A refusal such as EPERM still proves
    // that it exists; ESRCH alone means that it is gone.
    return kill(process, 0) == 0 || errno != ESRCH;
}

// A draft goes only when its writer is no longer running here and nobody holds its lock, which
// a writer on another machine that shares the folder does.
void RemoveLeftDraft(const std::string& path, std::string_view writer)
{
    pid_t process = 0;
    const char* last = writer.data() + writer.size();
    const auto [end, failure] = std::from_chars(writer.data(), last, process);
    // For "1234-0.tmp" the number is 1234 and `end` stands on the dash. Zero and negative numbers
    // are turned away because kill takes them for process groups.
    if (failure != std::errc() || end == last || *end != '-' || process <= 0 || IsRunning(process))
        return;
    // The flags keep a link from being followed and a pipe of that name from blocking the save.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        unlink(path.c_str());
    close(descriptor);
}

void RemoveLeftDrafts(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = DraftPrefix(target);
    // A folder that cannot be listed gives null, and the loop ends at once: cleaning up is no
    // condition for saving.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    while (const dirent* entry = listing ? readdir(listing.get()) : nullptr) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix) && name.ends_with(kDraftEnding))
            RemoveLeftDraft(folder + entry->d_name, name.substr(prefix.size()));
    }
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
    // open also succeeds on a folder or a device, so the kind is checked on the descriptor itself.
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
    // A rename needs write access only to the folder, so it would replace a read-only file if this
    // did not refuse.
    if (exists && (!S_ISREG(original.st_mode) || IsReadOnlyFile(target))) {
        err = MVERR_ACCESS_DENIED;
        return std::nullopt;
    }

    RemoveLeftDrafts(target);
    const std::string stem =
        FolderOf(target) + DraftPrefix(target) + std::to_string(getpid()) + '-';
    // Process 1234 tries names ending in "1234-0.tmp", then "1234-1.tmp", for as long as the name
    // is taken; another error ends the search.
    for (int attempt = 0;; ++attempt) {
        std::string draft = stem + std::to_string(attempt) + kDraftEnding;
        int reason = 0;
        if (auto file = CreateNew(draft, reason)) {
            // Held until the descriptor is closed, this tells a RemoveLeftDraft elsewhere that the
            // draft is in use.
            flock(file->descriptor_, LOCK_EX | LOCK_NB);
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

// The source is left with -1 and an empty draft path, so its destructor neither closes the
// descriptor nor deletes the draft. A mere move would not promise an empty string.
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
        // pread may give fewer bytes than asked for, hence the loop. It uses position_ instead of
        // the descriptor's own offset, and a failure midway leaves position_ after the bytes
        // already read.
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
            // Remembered so that Commit fails even if the caller overlooked this result or a later
            // write succeeded.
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
    // A file from CreateNew is already in its place; it is not flushed here and stays open.
    if (draftPath_.empty())
        return true;

    const std::string folder = FolderOf(targetPath_);
    // The order matters: the content reaches the disk before the name points to it, and a failed
    // step skips the rest. The descriptor is set to -1 before close is judged, so the destructor
    // cannot close it twice.
    if (fsync(descriptor_) != 0 || close(std::exchange(descriptor_, -1)) != 0 ||
        std::rename(draftPath_.c_str(), targetPath_.c_str()) != 0)
        return FailWithErrno(err);
    // The draft's name no longer exists, and an empty path keeps the destructor from deleting
    // anything.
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
    // create_directories also answers false when the folder was already there, so only the error
    // code shows a failure.
    if (failure)
        err = ErrorFromErrno(failure.value());
    return !failure;
}

} // namespace movra
