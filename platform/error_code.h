// The codes that every fallible call of the system reports. Plain C: plug-ins answer with them.
#pragma once

enum {
    // What the operating system can report.
    MVERR_FILE_NOT_FOUND = 2,
    MVERR_PATH_NOT_FOUND = 3,
    MVERR_TOO_MANY_OPEN_FILES = 4,
    MVERR_ACCESS_DENIED = 5,
    MVERR_INVALID_HANDLE = 6,
    MVERR_OUT_OF_MEMORY = 8,
    MVERR_INVALID_DATA = 13,
    MVERR_WRITE_PROTECTED = 19,
    MVERR_DEVICE_FAILURE = 31,
    MVERR_END_OF_FILE = 38,
    MVERR_INVALID_PARAMETER = 87,
    MVERR_DISK_FULL = 112,
    MVERR_INVALID_NAME = 123,
    MVERR_MODULE_NOT_FOUND = 126,
    MVERR_ENTRY_NOT_FOUND = 127,
    MVERR_ALREADY_EXISTS = 183,
    MVERR_NOT_A_MODULE = 193,
    MVERR_NAME_TOO_LONG = 206,
    MVERR_LIBRARY_NOT_FOUND = 1157,
    MVERR_COMMITMENT_LIMIT = 1455,

    // The program's and the utility library's own.
    MVERR_TAG_NOT_FOUND = 0x20010001,
    MVERR_ABORT = 0x20010004,
    MVERR_NO_CEL = 0x200105DC,
    MVERR_NO_MEMORY = 0x200105DD,
    MVERR_NESTING_LOOP = 0x200105DE,

    // The plug-in system's.
    MVERR_NO_PLUGIN = 0x60011388,
    MVERR_UNSUPPORTED = 0x6001138A,
    MVERR_SIZE_NOT_SUPPORTED = 0x6001138B
};

#ifdef __cplusplus
namespace movra {

/// The code for a value of `errno`; never 0.
int ErrorFromErrno(int number);

/// The system's own words for a code that it can report.
const char* SystemErrorText(int code);

/// Whether freeing memory and trying again could help.
constexpr bool IsOutOfMemory(int code)
{
    return code == MVERR_OUT_OF_MEMORY || code == MVERR_COMMITMENT_LIMIT;
}

/// Whether a module, or a library that it needs, is not there.
constexpr bool IsLibraryMissing(int code)
{
    return code == MVERR_MODULE_NOT_FOUND || code == MVERR_LIBRARY_NOT_FOUND;
}

/// Whether a file, or the plug-in that would read it, is not there.
constexpr bool IsNotFound(int code)
{
    return code == MVERR_FILE_NOT_FOUND || code == MVERR_PATH_NOT_FOUND || IsLibraryMissing(code) ||
           code == MVERR_NO_PLUGIN;
}

} // namespace movra
#endif
