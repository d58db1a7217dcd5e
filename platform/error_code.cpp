/*
 * Translates between errno values and the program's error codes through one table, searched from
 * the top in both directions.
 */
#include "platform/error_code.h"

#include <cerrno>
#include <cstring>

namespace movra {
namespace {

// Several numbers share a code, so the order matters on the way back: MVERR_ACCESS_DENIED gives
// the text of EACCES, its first entry.
constexpr struct {
    int Number;
    int Code;
} kCodes[] = {
    {ENOENT, MVERR_FILE_NOT_FOUND},
    {ENOTDIR, MVERR_PATH_NOT_FOUND},
    {ELOOP, MVERR_PATH_NOT_FOUND},
    {EMFILE, MVERR_TOO_MANY_OPEN_FILES},
    {ENFILE, MVERR_TOO_MANY_OPEN_FILES},
    {EACCES, MVERR_ACCESS_DENIED},
    {EPERM, MVERR_ACCESS_DENIED},
    {EISDIR, MVERR_ACCESS_DENIED},
    {EBADF, MVERR_INVALID_HANDLE},
    {ENOMEM, MVERR_OUT_OF_MEMORY},
    {EROFS, MVERR_WRITE_PROTECTED},
    {EINVAL, MVERR_INVALID_PARAMETER},
    {ENOSPC, MVERR_DISK_FULL},
    {EDQUOT, MVERR_DISK_FULL},
    {EFBIG, MVERR_DISK_FULL},
    {EEXIST, MVERR_ALREADY_EXISTS},
    {ENAMETOOLONG, MVERR_NAME_TOO_LONG},
};

} // namespace

int ErrorFromErrno(int number)
{
    for (const auto& entry : kCodes) {
        if (entry.Number == number)
            return entry.Code;
    }
    // Any unlisted number ends here, even 0.
    return MVERR_DEVICE_FAILURE;
}

const char* SystemErrorText(int code)
{
    for (const auto& entry : kCodes) {
        if (entry.Code == code)
            return std::strerror(entry.Number);
    }
    // MVERR_DEVICE_FAILURE has no entry and gets its text here.
    return std::strerror(EIO);
}

} // namespace movra
