// Reading files that nobody vouches for. The readers throw, which keeps each check to a line, and
// their public functions turn that into a result with CatchFileErrors.
#pragma once

#include "core/host.h"
#include "utility/file/file.h"

#include <optional>
#include <string>
#include <type_traits>

namespace movra {

struct FileError {
    int Code;
};

/// Throws the FileError of a code, or std::bad_alloc if that is what the code means.
[[noreturn]] void ThrowFileError(int code);

/// Refuses the data unless a condition holds.
inline void Require(bool condition)
{
    if (!condition)
        ThrowFileError(MVERR_INVALID_DATA);
}

/// The result of `work`, or nothing with the code of its failure in `err`.
template <class Work>
std::optional<std::invoke_result_t<Work>> CatchFileErrors(int& err, Work work)
{
    std::optional<std::invoke_result_t<Work>> result;
    try {
        err = RetryWithMoreMemory([&] { result.emplace(work()); }) ? 0 : MVERR_OUT_OF_MEMORY;
    } catch (const FileError& failure) {
        err = failure.Code;
    }
    return result;
}

/// An open file that never allocates for, or moves over, more bytes than it has left.
class InputFile {
public:
    explicit InputFile(const std::string& path);

    uint64_t Position() const { return mvGetFilePosition(file_.get()); }
    uint64_t Remaining() const { return size_ - Position(); }

    void Seek(uint64_t position);
    void Skip(uint64_t count) { Seek(Position() + count); }

    /// The next bytes; good until the next read.
    ByteSpan Read(uint64_t count);

    template <class Number>
    Number ReadNumber(std::endian order = std::endian::big)
    {
        return LoadNumber<Number>(Read(sizeof(Number)).data(), order);
    }

private:
    OwnedFile file_;
    uint64_t size_ = 0;
    Bytes buffer_;
};

} // namespace movra
