// What the movie files share: libav* contexts with owners, and files reached only through
// SystemFile, so that a path is always a path and never a protocol or a device.
#pragma once

#include "platform/system_file.h"

#include <memory>
#include <optional>
#include <string>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

namespace movra {

/// The code of a libav* failure.
int ErrorFromAv(int result);

struct AvDeleter {
    void operator()(AVCodecContext* context) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwsContext* context) const;
};

template <class T>
using AvOwned = std::unique_ptr<T, AvDeleter>;

/// A file as libavformat's byte stream; it holds the file, which it reads or writes.
class AvFileStream {
public:
    explicit AvFileStream(SystemFile file, bool isWriting);
    AvFileStream(const AvFileStream&) = delete;
    AvFileStream& operator=(const AvFileStream&) = delete;
    ~AvFileStream();

    AVIOContext* Get() const { return context_; }
    SystemFile& File() { return file_; }

    /// The first failure of a read, write or seek; 0 while there was none.
    int Failure() const { return failure_; }

private:
    static int ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int WritePacket(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    SystemFile file_;
    AVIOContext* context_ = nullptr;
    int failure_ = 0;
};

/// A movie or sound file opened for reading, with its streams found.
class AvInput {
public:
    static std::unique_ptr<AvInput> Open(const std::string& path, int& err);
    ~AvInput();

    AVFormatContext* Get() const { return format_; }

    /// The first stream of an AVMediaType, or -1.
    int FindStream(int type) const;

private:
    AvInput(std::unique_ptr<AvFileStream> stream, AVFormatContext* format)
        : stream_(std::move(stream)), format_(format)
    {}

    std::unique_ptr<AvFileStream> stream_;
    AVFormatContext* format_;
};

/// A movie being written into a replacement of its path.
class AvOutput {
public:
    static std::unique_ptr<AvOutput> Create(const std::string& path, const char* formatName,
                                            int& err);
    ~AvOutput();

    AVFormatContext* Get() const { return format_; }

    /// Writes the header, once the streams are there; the options are the muxer's, and freed.
    bool Begin(AVDictionary* options, int& err);

    /// Writes a packet, whose times are in its stream's time base.
    bool Write(AVPacket& packet, int& err);

    /// Writes the end of the file and puts it in place.
    bool Finish(int& err);

private:
    AvOutput(std::unique_ptr<AvFileStream> stream, AVFormatContext* format)
        : stream_(std::move(stream)), format_(format)
    {}

    bool Check(int result, int& err) const;

    std::unique_ptr<AvFileStream> stream_;
    AVFormatContext* format_;
    bool hasBegun_ = false;
};

} // namespace movra
