// What a folder holds, and what is known of a file without opening it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace movra {

struct FolderEntry {
    std::string Name;
    bool IsFolder = false; ///< Also for a link to a folder.
};

/// The entries of a folder in the byte order of their names; none when it cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder);

/// Tells one file from another, and one state of a file from a later one.
struct FileStamp {
    uint64_t Device = 0;
    uint64_t Node = 0;
    uint64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file or folder that a path leads to; none when there is nothing.
std::optional<FileStamp> GetFileStamp(const std::string& path);

/// Whether a file exists and may not be changed. A file with no write permission at all is
/// read-only even to the superuser: somebody meant to protect it.
bool IsReadOnlyFile(const std::string& path);

/// The path from the root, with a relative one starting at the working folder.
std::string AbsolutePath(const std::string& path);

} // namespace movra
