// Files for tests.
#pragma once

#include "utility/bytes.h"

#include <string>
#include <string_view>

#include <sys/resource.h>

namespace movra {

/// A new folder that goes with all that it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    /// The path of something in it, whose folders are made; "" gives its own, with a "/".
    std::string operator/(std::string_view name) const;

    /// The names that it holds, in order.
    std::vector<std::string> Names() const;

    /// The same of any folder; none when it does not exist.
    static std::vector<std::string> List(const std::string& folder);

private:
    std::string path_;
};

/// Makes the disk seem full to any file that would grow past a size.
class FullDisk {
public:
    explicit FullDisk(size_t room);
    FullDisk(const FullDisk&) = delete;
    ~FullDisk();

private:
    rlimit before_ = {};
};

/// Makes a folder read-only while it lasts, to this thread even when it runs as the superuser,
/// who otherwise writes anywhere.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path);
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder();

private:
    std::string path_;
    bool hadOverride_ = false;
};

Bytes ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, ByteSpan bytes);
void WriteText(const std::string& path, std::string_view text);
void MakeReadOnly(const std::string& path);

/// The bytes that pairs of hexadecimal digits stand for; blanks between pairs are ignored.
Bytes FromHex(std::string_view digits);

} // namespace movra
