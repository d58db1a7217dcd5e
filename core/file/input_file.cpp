/*
 * Turns failures of the mv file calls into exceptions, and checks each position and length against
 * the size taken on opening before the file is moved or the buffer grows.
 */
#include "core/file/input_file.h"

namespace movra {

void ThrowFileError(int code)
{
    if (IsOutOfMemory(code))
        throw std::bad_alloc();
    throw FileError{code};
}

InputFile::InputFile(const std::string& path)
{
    int err = 0;
    file_.reset(mvOpenFile(path.c_str(), MV_FILE_READ, &err));
    if (!file_ || !mvGetFileSize(file_.get(), &size_, &err))
        ThrowFileError(err);
}

void InputFile::Seek(uint64_t position)
{
    // Preset for the range check, which can fail before mvSeekFile has set a code.
    int err = MVERR_END_OF_FILE;
    if (position > size_ || !mvSeekFile(file_.get(), int64_t(position), MV_SEEK_FROM_START, &err))
        ThrowFileError(err);
}

ByteSpan InputFile::Read(uint64_t count)
{
    int err = MVERR_END_OF_FILE;
    if (count > Remaining())
        ThrowFileError(err);
    if (count > buffer_.size())
        buffer_.resize(count);
    if (!mvReadFile(file_.get(), buffer_.data(), count, &err))
        ThrowFileError(err);
    return {buffer_.data(), static_cast<size_t>(count)};
}

} // namespace movra
