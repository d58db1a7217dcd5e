/*
 * Reads movie frames as ARGB pictures, and adds a sound track to a movie by copying packets
 * without decoding them. AvMovieReader decodes forward only: ReadFrame goes on from the last frame
 * decoded, or has Rewind open the file again when the wanted frame lies at or behind it.
 * AddMovieSoundTrack measures the video, seeks back to its start, then writes the video and as
 * much sound as fits its length to a replacement of the movie. Several helpers read an input to
 * its end, so their callers must rewind or seek before reading it again.
 */
#include "platform/error_code.h"
#include "platform/movie/movie_io.h"
#include "platform/movie_file.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace movra {
namespace {

class AvMovieReader : public MovieReader {
public:
    bool Open(const std::string& path, int& err);
    MovieInfo Info() const override { return info_; }
    std::optional<std::vector<uint8_t>> ReadFrame(int frame, int& err) override;

private:
    bool Rewind(int& err);
    /// The next frame, or false at the end or on a failure, with err 0 at the end.
    bool DecodeNext(int& err);
    std::vector<uint8_t> Picture();

    std::string path_;
    std::unique_ptr<AvInput> input_;
    AvOwned<AVCodecContext> decoder_;
    AvOwned<AVFrame> frame_;
    AvOwned<AVPacket> packet_;
    AvOwned<SwsContext> scaler_;
    int stream_ = -1;
    int framesRead_ = 0; ///< Since the start.
    bool isDraining_ = false;
    MovieInfo info_;
};

// Uses the container's own count when it has one. Otherwise it takes each packet of the stream as
// a frame and leaves the input at its end.
int CountFrames(AvInput& input, int stream)
{
    const AVStream& video = *input.Get()->streams[stream];
    if (video.nb_frames > 0)
        return static_cast<int>(video.nb_frames);
    int count = 0;
    AvOwned<AVPacket> packet(av_packet_alloc());
    while (packet && av_read_frame(input.Get(), packet.get()) >= 0) {
        count += packet->stream_index == stream ? 1 : 0;
        av_packet_unref(packet.get());
    }
    return count;
}

bool AvMovieReader::Open(const std::string& path, int& err)
{
    path_ = path;
    if (!Rewind(err))
        return false;
    const AVCodecParameters& video = *input_->Get()->streams[stream_]->codecpar;
    info_.Width = video.width;
    info_.Height = video.height;
    info_.BitCount = video.bits_per_coded_sample > 0 ? video.bits_per_coded_sample : 24;
    info_.FrameCount = CountFrames(*input_, stream_);
    // The count may have used up the packets, so the file is opened afresh for the first
    // ReadFrame.
    return Rewind(err);
}

// Frames depend on those before them, so reading goes forward from the start.
bool AvMovieReader::Rewind(int& err)
{
    input_ = AvInput::Open(path_, err);
    if (!input_)
        return false;
    stream_ = input_->FindStream(AVMEDIA_TYPE_VIDEO);
    const AVCodec* codec =
        stream_ < 0 ? nullptr
                    : avcodec_find_decoder(input_->Get()->streams[stream_]->codecpar->codec_id);
    if (!codec) {
        err = MVERR_UNSUPPORTED;
        return false;
    }
    decoder_.reset(avcodec_alloc_context3(codec));
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!decoder_ || !frame_ || !packet_) {
        err = MVERR_OUT_OF_MEMORY;
        return false;
    }
    int result =
        avcodec_parameters_to_context(decoder_.get(), input_->Get()->streams[stream_]->codecpar);
    if (result >= 0)
        result = avcodec_open2(decoder_.get(), codec, nullptr);
    if (result < 0) {
        err = ErrorFromAv(result);
        return false;
    }
    framesRead_ = 0;
    isDraining_ = false;
    return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, since one
// packet may give no frame yet, or several. The frame stays in frame_ until the next call, where
// Picture finds it.
bool AvMovieReader::DecodeNext(int& err)
{
    while (true) {
        const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (received >= 0) {
            ++framesRead_;
            return true;
        }
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN)) {
            err = ErrorFromAv(received);
            return false;
        }
        if (isDraining_)
            return false;
        const int read = av_read_frame(input_->Get(), packet_.get());
        if (read < 0) {
            // A null packet tells the decoder that no more input comes, so that it hands out the
            // frames it still holds back. Any read failure is taken as the end in the same way.
            isDraining_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        const int sent = packet_->stream_index == stream_
                             ? avcodec_send_packet(decoder_.get(), packet_.get())
                             : 0;
        av_packet_unref(packet_.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            err = ErrorFromAv(sent);
            return false;
        }
    }
}

std::vector<uint8_t> AvMovieReader::Picture()
{
    const int width = frame_->width;
    const int height = frame_->height;
    // sws_getCachedContext takes over the old scaler: it gives it back if size and format are
    // unchanged, or frees it and makes another. Hence release() and not get(), which would lead to
    // a double free.
    scaler_.reset(sws_getCachedContext(
        scaler_.release(), width, height, static_cast<AVPixelFormat>(frame_->format), width, height,
        AV_PIX_FMT_ARGB, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
        nullptr));
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    if (!scaler_)
        return {};
    // The rows lie without padding: a picture of 3 by 2 has strides of 12 bytes and takes 24 in
    // all.
    uint8_t* const planes[] = {pixels.data()};
    const int strides[] = {width * 4};
    sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, height, planes, strides);
    return pixels;
}

// Frames count from 1. After frame 5, asking for 7 decodes 6 and 7, while asking for 5 again
// starts over and decodes 1 to 5, as the pixels are not kept. A frame out of range, or an end that
// comes too early, gives nullopt with err 0.
std::optional<std::vector<uint8_t>> AvMovieReader::ReadFrame(int frame, int& err)
{
    err = 0;
    if (frame < 1 || frame > info_.FrameCount)
        return std::nullopt;
    if (frame <= framesRead_ && !Rewind(err))
        return std::nullopt;
    while (framesRead_ < frame) {
        if (!DecodeNext(err))
            return std::nullopt;
    }
    std::vector<uint8_t> pixels = Picture();
    if (pixels.empty()) {
        err = MVERR_UNSUPPORTED;
        return std::nullopt;
    }
    return pixels;
}

double Seconds(const AVStream& stream, int64_t duration)
{
    return static_cast<double>(duration) * av_q2d(stream.time_base);
}

// How long the video lasts, from the ends of its samples.
int64_t VideoEnd(AvInput& input, int stream)
{
    int64_t end = 0;
    AvOwned<AVPacket> packet(av_packet_alloc());
    while (packet && av_read_frame(input.Get(), packet.get()) >= 0) {
        // Packets come in decoding order, so the last one need not end last: ends of 200, 400 and
        // 300 give 400.
        if (packet->stream_index == stream)
            end = std::max(end, packet->pts + packet->duration);
        av_packet_unref(packet.get());
    }
    return end;
}

bool IsPcm(const AVCodecParameters& sound)
{
    // CopySound divides by the block alignment, so a stream without one must not count as PCM.
    return av_get_exact_bits_per_sample(sound.codec_id) > 0 && sound.block_align > 0;
}

// Copies the sound's packets up to a time, cutting the last one at a sample when it is PCM.
bool CopySound(AvInput& sound, int from, AvOutput& output, int to, int64_t limit, int& err)
{
    const AVStream& in = *sound.Get()->streams[from];
    AvOwned<AVPacket> packet(av_packet_alloc());
    if (!packet) {
        err = MVERR_OUT_OF_MEMORY;
        return false;
    }
    int64_t samples = 0;
    while (samples < limit && av_read_frame(sound.Get(), packet.get()) >= 0) {
        if (packet->stream_index != from) {
            av_packet_unref(packet.get());
            continue;
        }
        const int align = in.codecpar->block_align;
        if (IsPcm(*in.codecpar)) {
            // Counts in sample frames of align bytes. With a limit of 44100, 43008 already copied
            // and a packet of 8192 bytes at 4 each, 2048 are there but 1092 are taken, so the size
            // becomes 4368 and the loop ends.
            const int64_t count = std::min<int64_t>(packet->size / align, limit - samples);
            packet->size = static_cast<int>(count * align);
            packet->pts = packet->dts = samples;
            packet->duration = count;
            samples += count;
        } else {
            // Other codecs cannot be cut inside a packet, so the last one goes in whole and may
            // run past the limit. The times are put in units of one sample to be compared with it.
            av_packet_rescale_ts(packet.get(), in.time_base, {1, in.codecpar->sample_rate});
            samples = packet->pts + packet->duration;
        }
        packet->stream_index = to;
        av_packet_rescale_ts(packet.get(), {1, in.codecpar->sample_rate},
                             output.Get()->streams[to]->time_base);
        if (packet->size > 0 && !output.Write(*packet, err))
            return false;
        av_packet_unref(packet.get());
    }
    return true;
}

bool CopyVideo(AvInput& movie, int from, AvOutput& output, int to, int& err)
{
    AvOwned<AVPacket> packet(av_packet_alloc());
    if (!packet) {
        err = MVERR_OUT_OF_MEMORY;
        return false;
    }
    const AVRational inBase = movie.Get()->streams[from]->time_base;
    while (av_read_frame(movie.Get(), packet.get()) >= 0) {
        if (packet->stream_index == from) {
            packet->stream_index = to;
            // The muxer may change a stream's time base when it writes the header, so the output's
            // base is read here, after Begin, and not taken from AddCopiedStream.
            av_packet_rescale_ts(packet.get(), inBase, output.Get()->streams[to]->time_base);
            if (!output.Write(*packet, err))
                return false;
        }
        av_packet_unref(packet.get());
    }
    return true;
}

AVStream* AddCopiedStream(AvOutput& output, const AVStream& source, bool keepTag)
{
    AVStream* stream = avformat_new_stream(output.Get(), nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, source.codecpar) < 0)
        return nullptr;
    // A tag belongs to the container it came from; zero lets the muxer choose the one that its own
    // format uses.
    if (!keepTag)
        stream->codecpar->codec_tag = 0;
    stream->time_base = source.time_base;
    return stream;
}

} // namespace

std::unique_ptr<MovieReader> MovieReader::Open(const std::string& path, int& err)
{
    auto reader = std::make_unique<AvMovieReader>();
    if (!reader->Open(path, err))
        return nullptr;
    return reader;
}

bool AddMovieSoundTrack(const std::string& moviePath, const std::string& soundPath, int& err)
{
    auto movie = AvInput::Open(moviePath, err);
    auto sound = movie ? AvInput::Open(soundPath, err) : nullptr;
    if (!sound)
        return false;
    const int video = movie->FindStream(AVMEDIA_TYPE_VIDEO);
    const int audio = sound->FindStream(AVMEDIA_TYPE_AUDIO);
    if (video < 0 || audio < 0) {
        // A sound file without an audio stream gives false with err 0, so callers cannot tell
        // failure from err alone.
        err = video < 0 ? MVERR_UNSUPPORTED : 0;
        return false;
    }
    const AVStream& videoIn = *movie->Get()->streams[video];
    const AVStream& audioIn = *sound->Get()->streams[audio];
    const int rate = audioIn.codecpar->sample_rate;
    const double seconds = Seconds(videoIn, VideoEnd(*movie, video));
    // The video's length in samples of the sound: 2.5 seconds at 44100 give 110250.
    const int64_t limit = std::llround(seconds * rate);
    // VideoEnd has read the movie to its end; without this seek CopyVideo would find no packets.
    if (rate <= 0 || av_seek_frame(movie->Get(), video, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        err = MVERR_UNSUPPORTED;
        return false;
    }

    auto output = AvOutput::Create(moviePath, "mov", err);
    if (!output)
        return false;
    AVStream* videoOut = AddCopiedStream(*output, videoIn, true);
    AVStream* audioOut = AddCopiedStream(*output, audioIn, false);
    if (!videoOut || !audioOut) {
        err = MVERR_OUT_OF_MEMORY;
        return false;
    }
    audioOut->time_base = {1, rate};
    AVDictionary* options = nullptr;
    // Keeps the movie's own time units: with a base of 1/600 the track gets 600 units a second,
    // and the packets' times need no rounding.
    av_dict_set_int(&options, "video_track_timescale", videoIn.time_base.den, 0);
    // The sound is written whole after the picture: the movie is short beside its frames.
    return output->Begin(options, err) && CopyVideo(*movie, video, *output, videoOut->index, err) &&
           CopySound(*sound, audio, *output, audioOut->index, limit, err) && output->Finish(err);
}

} // namespace movra
