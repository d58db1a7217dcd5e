/*
 * Lists folders and queries files by path, reporting failure through an empty or fallback result
 * instead of an exception for a failed system call.
 */
#include "platform/file_search.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movra {

std::vector<FolderEntry> ListFolder(const std::string& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing)
        return {};

    std::vector<FolderEntry> entries;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status = {};
        // Flags of 0 follow links, so a link to a folder counts as one. A dangling link fails here
        // but stays listed, as no folder.
        const bool exists = fstatat(dirfd(listing.get()), entry->d_name, &status, 0) == 0;
        entries.push_back({std::string(name), exists && S_ISDIR(status.st_mode)});
    }
    // readdir promises no order.
    std::ranges::sort(entries, {}, &FolderEntry::Name);
    return entries;
}

std::optional<FileStamp> GetFileStamp(const std::string& path)
{
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, static_cast<uint64_t>(status.st_size),
                     status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    // The mode bits catch what access() lets the superuser write; access() catches the rest, such
    // as a read-only volume.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code failure;
    const auto absolute = std::filesystem::absolute(path, failure);
    // On failure the path comes back as it was given.
    return failure ? path : absolute.string();
}

} // namespace movra
