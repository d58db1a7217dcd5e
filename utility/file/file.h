// Reading and writing files. One file is used by one thread at a time.
#pragma once

#include "utility/export.h"

#include <stddef.h>
#include <stdint.h>

typedef struct MvFile MvFile;

typedef enum MvFileMode {
    /// An existing file.
    MV_FILE_READ,
    /// The next content of a file, which need not exist. Until mvCloseFile succeeds the old
    /// content stays whole, whatever happens. A read-only file is refused.
    MV_FILE_REPLACE,
    /// A file that must not exist yet, and shows each write at once, as a log should.
    MV_FILE_CREATE_NEW
} MvFileMode;

typedef enum MvSeekOrigin { MV_SEEK_FROM_START, MV_SEEK_FROM_HERE } MvSeekOrigin;

/// An open file, or null. It is ended by either mvCloseFile or mvAbandonFile.
MV_API MvFile* mvOpenFile(const char* path, MvFileMode mode, int* err);

/// Reads exactly `size` bytes; a file that ends before gives MVERR_END_OF_FILE.
MV_API int mvReadFile(MvFile* file, void* buffer, size_t size, int* err);

/// Writes all `size` bytes.
MV_API int mvWriteFile(MvFile* file, const void* buffer, size_t size, int* err);

/// Moves to where the next read or write begins, which may be past the end.
MV_API int mvSeekFile(MvFile* file, int64_t offset, MvSeekOrigin origin, int* err);

/// Where the next read or write begins.
MV_API uint64_t mvGetFilePosition(const MvFile* file);

MV_API int mvGetFileSize(const MvFile* file, uint64_t* size, int* err);

/// Closes a file and puts a replacement in its place. Fails, replacing nothing, if any write did.
MV_API int mvCloseFile(MvFile* file, int* err);

/// Closes a file and throws a replacement away; null is ignored.
MV_API void mvAbandonFile(MvFile* file);

MV_API int mvDeleteFile(const char* path, int* err);

#ifdef __cplusplus
#include "utility/bytes.h"

#include <memory>
#include <optional>

namespace movra {

struct FileAbandoner {
    void operator()(MvFile* file) const { mvAbandonFile(file); }
};

/// Abandons its file when it goes; to keep what was written, release it to mvCloseFile.
using OwnedFile = std::unique_ptr<MvFile, FileAbandoner>;

/// Everything from a file's position to its end.
MV_EXPORT std::optional<Bytes> ReadRestOfFile(MvFile* file, int* err);

/// Makes the bytes the whole content of a file, or leaves the file as it was.
MV_EXPORT bool ReplaceFile(const char* path, ByteSpan content, int* err);

} // namespace movra
#endif
