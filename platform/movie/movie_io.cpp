/*
 * Gives libavformat its bytes through SystemFile, and wraps its reading and writing contexts in
 * owners that report failures as MVERR codes. AvInput and AvOutput each hold an AvFileStream,
 * whose AVIOContext becomes the pb of their AVFormatContext, so that the library's reads, writes
 * and seeks arrive at that stream's static callbacks. An output goes through Create, the adding of
 * streams by the caller, Begin, a Write for each packet, and Finish, which commits the file. Check
 * prefers the file's own failure to the result that libavformat returns.
 */
#include "platform/movie/movie_io.h"

#include "platform/error_code.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cerrno>

namespace movra {
namespace {

constexpr int kBufferSize = 1 << 16;

/// Keeps the library that holds a function loaded until the process ends.
void KeepLoaded(const void* function)
{
    // dladdr turns the address into the path of the library that contains it. RTLD_NOLOAD loads
    // nothing new, so the call only adds RTLD_NODELETE to the copy already in memory; if the
    // lookup fails, nothing is pinned.
    Dl_info info{};
    if (dladdr(function, &info) != 0 && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The codec libraries, and the libraries that they load in turn, keep what they allocate as they
// load in their globals and never free it, so that each unload of a movie plug-in would lose it.
// Once loaded they stay, while the plug-in itself still comes and goes with each call.
[[maybe_unused]] const bool kCodecLibrariesStay = [] {
    KeepLoaded(reinterpret_cast<const void*>(&avformat_version));
    KeepLoaded(reinterpret_cast<const void*>(&avcodec_version));
    KeepLoaded(reinterpret_cast<const void*>(&swscale_version));
    KeepLoaded(reinterpret_cast<const void*>(&avutil_version));
    return true;
}();

} // namespace

void AvDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void AvDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void AvDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void AvDeleter::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

// Meant for failures only: zero or a positive result would come out as MVERR_UNSUPPORTED. Small
// negative values are errno codes turned round, so on Linux a full disk, -28, reaches
// ErrorFromErrno as 28, while the library's tags lie far below -4096 and need the tests by name.
int ErrorFromAv(int result)
{
    if (result == AVERROR(ENOMEM))
        return MVERR_OUT_OF_MEMORY;
    if (result == AVERROR_INVALIDDATA || result == AVERROR_EOF)
        return MVERR_INVALID_DATA;
    if (result == AVERROR_ENCODER_NOT_FOUND || result == AVERROR_DECODER_NOT_FOUND ||
        result == AVERROR_MUXER_NOT_FOUND || result == AVERROR_PATCHWELCOME ||
        result == AVERROR(ENOSYS))
        return MVERR_UNSUPPORTED;
    // Other errors of libav* are negative errno values, or tags whose meaning is "it failed".
    return result < 0 && -result < 4096 ? ErrorFromErrno(-result) : MVERR_UNSUPPORTED;
}

// The context keeps this object's address for its callbacks, so the stream must not move; its
// owners hold it by unique_ptr for that reason. If an allocation fails, Get() stays null, and
// callers must test it.
AvFileStream::AvFileStream(SystemFile file, bool isWriting) : file_(std::move(file))
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return;
    context_ = avio_alloc_context(buffer, kBufferSize, isWriting ? 1 : 0, this,
                                  isWriting ? nullptr : &ReadPacket,
                                  isWriting ? &WritePacket : nullptr, &Seek);
    if (!context_)
        av_free(buffer);
    else
        context_->seekable = AVIO_SEEKABLE_NORMAL;
}

AvFileStream::~AvFileStream()
{
    // The library may have put another buffer in place of the one from the constructor, so the
    // context's present one is freed, and before the context, which does not free it itself.
    if (context_)
        av_freep(&context_->buffer);
    avio_context_free(&context_);
}

int AvFileStream::ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    auto& self = *static_cast<AvFileStream*>(opaque);
    int err = 0;
    const auto total = self.file_.Size(err);
    if (!total) {
        self.failure_ = err;
        return AVERROR(EIO);
    }
    const uint64_t position = self.file_.Position();
    const uint64_t left = *total > position ? *total - position : 0;
    // The request is cut to what is left, because the end must be told as AVERROR_EOF and not as a
    // failed read. With 100000 bytes in the file and the position at 65536, a request for 65536
    // reads 34464, and the next one gets the end.
    const int count = static_cast<int>(std::min<uint64_t>(left, static_cast<uint64_t>(size)));
    if (count == 0)
        return AVERROR_EOF;
    if (!self.file_.Read(buffer, static_cast<size_t>(count), err)) {
        self.failure_ = err;
        return AVERROR(EIO);
    }
    return count;
}

int AvFileStream::WritePacket(void* opaque, uint8_t* buffer, int size)
{
    auto& self = *static_cast<AvFileStream*>(opaque);
    int err = 0;
    if (!self.file_.Write(buffer, static_cast<size_t>(size), err)) {
        if (self.failure_ == 0)
            self.failure_ = err;
        return AVERROR(EIO);
    }
    return size;
}

int64_t AvFileStream::Seek(void* opaque, int64_t offset, int whence)
{
    auto& self = *static_cast<AvFileStream*>(opaque);
    int err = 0;
    const auto size = self.file_.Size(err);
    if (!size)
        return AVERROR(EIO);
    // With AVSEEK_SIZE the library asks for the length and expects the position to stay where it
    // is, so this comes before any move.
    if ((whence & AVSEEK_SIZE) != 0)
        return static_cast<int64_t>(*size);
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = static_cast<int64_t>(self.file_.Position());
        break;
    case SEEK_END:
        base = static_cast<int64_t>(*size);
        break;
    default:
        return AVERROR(EINVAL);
    }
    int64_t position = 0;
    // In a file of 1000 bytes, SEEK_END with -10 gives 990; -1001 would give -1 and is refused. A
    // position past the end is accepted, and ReadPacket then reports the end.
    if (__builtin_add_overflow(base, offset, &position) || position < 0)
        return AVERROR(EINVAL);
    self.file_.SetPosition(static_cast<uint64_t>(position));
    return position;
}

std::unique_ptr<AvInput> AvInput::Open(const std::string& path, int& err)
{
    auto file = SystemFile::OpenToRead(path, err);
    if (!file)
        return nullptr;
    auto stream = std::make_unique<AvFileStream>(std::move(*file), false);
    AVFormatContext* format = avformat_alloc_context();
    if (!stream->Get() || !format) {
        avformat_free_context(format);
        err = MVERR_OUT_OF_MEMORY;
        return nullptr;
    }
    // The stream must be in place before the open call, which gets no path. The flag tells the
    // library that pb belongs to the caller, so closing the format leaves it to AvFileStream.
    format->pb = stream->Get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself.
    int result = avformat_open_input(&format, nullptr, nullptr, nullptr);
    if (result >= 0)
        result = avformat_find_stream_info(format, nullptr);
    // The owner is made before the result is looked at, so that a failure in finding the streams
    // also closes the format. After a failed open, format is null and there is nothing to own.
    std::unique_ptr<AvInput> input;
    try {
        if (format)
            input.reset(new AvInput(std::move(stream), format));
    } catch (const std::bad_alloc&) {
        avformat_close_input(&format);
        throw;
    }
    if (result < 0) {
        err = ErrorFromAv(result);
        return nullptr;
    }
    return input;
}

AvInput::~AvInput()
{
    avformat_close_input(&format_);
}

int AvInput::FindStream(int type) const
{
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (format_->streams[i]->codecpar->codec_type == type)
            return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<AvOutput> AvOutput::Create(const std::string& path, const char* formatName,
                                           int& err)
{
    // Failures are told through err; the libraries' own lines would only repeat them.
    av_log_set_level(AV_LOG_QUIET);
    auto file = SystemFile::BeginReplacement(path, err);
    if (!file)
        return nullptr;
    auto stream = std::make_unique<AvFileStream>(std::move(*file), true);
    AVFormatContext* format = nullptr;
    const int result = avformat_alloc_output_context2(&format, nullptr, formatName, nullptr);
    if (result < 0 || !stream->Get()) {
        avformat_free_context(format);
        err = result < 0 ? ErrorFromAv(result) : MVERR_OUT_OF_MEMORY;
        return nullptr;
    }
    format->pb = stream->Get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    try {
        return std::unique_ptr<AvOutput>(new AvOutput(std::move(stream), format));
    } catch (const std::bad_alloc&) {
        avformat_free_context(format);
        throw;
    }
}

AvOutput::~AvOutput()
{
    avformat_free_context(format_);
}

bool AvOutput::Check(int result, int& err) const
{
    // A failed write shows as the file's own code, which tells a full disk from other faults.
    if (stream_->Failure() != 0) {
        err = stream_->Failure();
        return false;
    }
    if (result < 0) {
        err = ErrorFromAv(result);
        return false;
    }
    return true;
}

bool AvOutput::Begin(AVDictionary* options, int& err)
{
    // The library leaves the options it did not use in the dictionary, so it is freed here whether
    // or not the header was written; callers must not touch it afterwards.
    hasBegun_ = Check(avformat_write_header(format_, &options), err);
    av_dict_free(&options);
    return hasBegun_;
}

bool AvOutput::Write(AVPacket& packet, int& err)
{
    // Flushing at once lets a full disk show at the frame that met it.
    const int result = av_write_frame(format_, &packet);
    avio_flush(format_->pb);
    return Check(result, err);
}

bool AvOutput::Finish(int& err)
{
    if (!hasBegun_ || !Check(av_write_trailer(format_), err))
        return false;
    // Bytes still in the buffer may fail only now, so the failure is looked at again before the
    // commit.
    avio_flush(format_->pb);
    return Check(0, err) && stream_->File().Commit(err);
}

} // namespace movra
