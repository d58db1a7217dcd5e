// Open files. Every call that can fail answers false or nothing, with the reason in `err`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace movra {

/// An open file. One that was begun as a replacement and not committed leaves no trace.
class SystemFile {
public:
    /// Opens an existing regular file.
    static std::optional<SystemFile> OpenToRead(const std::string& path, int& err);

    /// Makes a file that must not exist yet; what is written appears in it at once.
    static std::optional<SystemFile> CreateNew(const std::string& path, int& err);

    /// Begins the next content of `path` in a file beside it, for Commit to put in its place.
    /// A link is followed and an earlier file's permissions are kept; a read-only one is refused.
    static std::optional<SystemFile> BeginReplacement(const std::string& path, int& err);

    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&&) = delete;
    ~SystemFile();

    /// Reads exactly `size` bytes; a file that ends before gives MVERR_END_OF_FILE.
    bool Read(void* buffer, size_t size, int& err);

    /// Writes all `size` bytes.
    bool Write(const void* buffer, size_t size, int& err);

    /// The size in bytes at this moment.
    std::optional<uint64_t> Size(int& err) const;

    /// Where the next read or write begins.
    uint64_t Position() const { return position_; }
    void SetPosition(uint64_t position) { position_ = position; }

    /// Ends the writing: fails if any write did, else has a replacement flushed to the disk and
    /// renamed, so that the target is at every moment either the whole old or the whole new file.
    bool Commit(int& err);

private:
    explicit SystemFile(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
    uint64_t position_ = 0;
    int writeFailure_ = 0;
    std::string draftPath_; ///< Empty unless this is a replacement that is not yet in place.
    std::string targetPath_;
};

/// Deletes a file.
bool RemoveFile(const std::string& path, int& err);

/// Makes a folder that must not exist yet.
bool CreateFolder(const std::string& path, int& err);

/// Makes sure that a folder exists, and those that lead to it.
bool CreateFolders(const std::string& path, int& err);

} // namespace movra
