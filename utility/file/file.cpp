/*
 * Wraps a platform file in a heap object for callers in C. Calls that can fail in the platform go
 * through Attempt, which turns a false result or an exception into zero and a code. An opened file
 * ends in mvCloseFile, which commits it, or in mvAbandonFile, which doesn't; both free the object,
 * and the C++ helpers at the end build on these functions.
 */
#include "utility/file/file.h"

#include "platform/system_file.h"

#include <algorithm>
#include <cstdio>
#include <new>

using namespace movra;

struct MvFile {
    SystemFile System;
};

namespace {

// Runs a call of the platform and passes on the code of its failure.
template <class Call>
int Attempt(int* err, Call call)
{
    return Guarded(err, [&] {
        int code = 0;
        // A call that returns false must have set code first, as that is what the caller receives.
        return call(code) ? 1 : Fail(err, code);
    });
}

std::optional<SystemFile> Open(const char* path, MvFileMode mode, int& err)
{
    switch (mode) {
    case MV_FILE_READ:
        return SystemFile::OpenToRead(path, err);
    case MV_FILE_REPLACE:
        return SystemFile::BeginReplacement(path, err);
    case MV_FILE_CREATE_NEW:
        return SystemFile::CreateNew(path, err);
    }
    // Reached when a caller passes a number that is none of the modes.
    err = MVERR_INVALID_PARAMETER;
    return std::nullopt;
}

} // namespace

MvFile* mvOpenFile(const char* path, MvFileMode mode, int* err)
{
    MvFile* file = nullptr;
    Attempt(err, [&](int& code) {
        auto opened = Open(path, mode, code);
        if (!opened)
            return false;
        try {
            file = new MvFile{std::move(*opened)};
        } catch (const std::bad_alloc&) {
            // A file made here goes again when there is no memory to keep it open.
            if (mode == MV_FILE_CREATE_NEW)
                std::remove(path);
            // Thrown on so that Guarded reports the lack of memory; file is still null then.
            throw;
        }
        return true;
    });
    return file;
}

int mvReadFile(MvFile* file, void* buffer, size_t size, int* err)
{
    return Attempt(err, [&](int& code) { return file->System.Read(buffer, size, code); });
}

int mvWriteFile(MvFile* file, const void* buffer, size_t size, int* err)
{
    return Attempt(err, [&](int& code) { return file->System.Write(buffer, size, code); });
}

int mvSeekFile(MvFile* file, int64_t offset, MvSeekOrigin origin, int* err)
{
    const uint64_t base = origin == MV_SEEK_FROM_HERE ? file->System.Position() : 0;
    int64_t position = 0;
    // The sum is checked as a whole, though base is unsigned and offset signed: from position 10,
    // -4 leads to 6, while -11 gives -1 and is refused with the position unchanged.
    if (__builtin_add_overflow(base, offset, &position) || position < 0)
        return Fail(err, MVERR_INVALID_PARAMETER);
    file->System.SetPosition(position);
    return 1;
}

uint64_t mvGetFilePosition(const MvFile* file)
{
    return file->System.Position();
}

int mvGetFileSize(const MvFile* file, uint64_t* size, int* err)
{
    return Attempt(err, [&](int& code) {
        const auto found = file->System.Size(code);
        *size = found.value_or(0);
        return found.has_value();
    });
}

int mvCloseFile(MvFile* file, int* err)
{
    // Frees the file after the commit, whether that succeeded or not, so the pointer is dead once
    // this returns.
    const OwnedFile owner(file);
    return Attempt(err, [&](int& code) { return file->System.Commit(code); });
}

void mvAbandonFile(MvFile* file)
{
    delete file;
}

int mvDeleteFile(const char* path, int* err)
{
    return Attempt(err, [&](int& code) { return RemoveFile(path, code); });
}

std::optional<Bytes> movra::ReadRestOfFile(MvFile* file, int* err)
{
    uint64_t size = 0;
    if (!mvGetFileSize(file, &size, err))
        return std::nullopt;
    // The position may lie past the end: with size 100 and position 120 this is 100 - 100, an
    // empty result, where a plain subtraction would wrap to a huge size.
    Bytes rest(size - std::min(size, mvGetFilePosition(file)));
    if (!mvReadFile(file, rest.data(), rest.size(), err))
        return std::nullopt;
    return rest;
}

bool movra::ReplaceFile(const char* path, ByteSpan content, int* err)
{
    // If the write fails, the owner abandons the replacement. On success release gives the file to
    // mvCloseFile, which frees it itself.
    OwnedFile file(mvOpenFile(path, MV_FILE_REPLACE, err));
    return file && mvWriteFile(file.get(), content.data(), content.size(), err) &&
           mvCloseFile(file.release(), err);
}
