/*
 * Lists the codecs that can be used for a container, and encodes pictures into a movie with one of
 * them. The table of recipes drives both: FindRecipe picks an entry, and AvMovieWriter::Open sets
 * up the encoder, the frame and the output from it. AddFrame then converts each picture into the
 * one reused frame and sends it, and Send writes whatever packets the encoder has ready. Close
 * drains the encoder and finishes the file, and must come last, since nothing else commits it.
 */
#include "platform/error_code.h"
#include "platform/movie/movie_io.h"
#include "platform/movie_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>

namespace movra {
namespace {

constexpr uint32_t Code(const char (&text)[5])
{
    // The first character takes the highest byte, so "rle " gives 0x726C6520. The step through
    // uint8_t keeps a char above 127 from spreading its sign over the other bytes where char is
    // signed.
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

/// How a codec is made, beside what the user sees of it.
struct CodecRecipe {
    MovieCodec Codec;
    MovieContainer Container;
    const char* Encoder;
    // A recipe with kChooseDepth needs a real Format32; for the others ChooseFormat does not read
    // it, and it is AV_PIX_FMT_NONE.
    AVPixelFormat Format24; ///< What it is given at 24 bits,
    AVPixelFormat Format32; ///< and at 32, where it has a depth to choose.
};

// The default of each container comes first. A codec that is not built into this machine's
// libraries, or that the container cannot hold, is not offered.
const CodecRecipe kRecipes[] = {
    {{Code("rle "), "Animation", kChooseDepth},
     MovieContainer::QuickTime,
     "qtrle",
     AV_PIX_FMT_RGB24,
     AV_PIX_FMT_ARGB},
    {{Code("raw "), "None", kChooseDepth},
     MovieContainer::QuickTime,
     "rawvideo",
     AV_PIX_FMT_RGB24,
     AV_PIX_FMT_ARGB},
    {{Code("png "), "PNG", kChooseDepth},
     MovieContainer::QuickTime,
     "png",
     AV_PIX_FMT_RGB24,
     AV_PIX_FMT_RGBA},
    {{Code("jpeg"), "Photo - JPEG", kChooseQuality},
     MovieContainer::QuickTime,
     "mjpeg",
     AV_PIX_FMT_YUVJ420P,
     AV_PIX_FMT_NONE},
    {{Code("avc1"), "H.264", kChooseQuality | kChooseKeyFrameRate},
     MovieContainer::QuickTime,
     "libx264",
     AV_PIX_FMT_YUV420P,
     AV_PIX_FMT_NONE},
    {{Code("DIB "), "Full Frames (Uncompressed)", 0},
     MovieContainer::Avi,
     "rawvideo",
     AV_PIX_FMT_BGR24,
     AV_PIX_FMT_NONE},
    {{Code("HFYU"), "Huffyuv", 0},
     MovieContainer::Avi,
     "huffyuv",
     AV_PIX_FMT_RGB24,
     AV_PIX_FMT_NONE},
    {{Code("MJPG"), "Motion JPEG", kChooseQuality},
     MovieContainer::Avi,
     "mjpeg",
     AV_PIX_FMT_YUVJ420P,
     AV_PIX_FMT_NONE},
    {{Code("FMP4"), "MPEG-4", kChooseQuality | kChooseKeyFrameRate},
     MovieContainer::Avi,
     "mpeg4",
     AV_PIX_FMT_YUV420P,
     AV_PIX_FMT_NONE},
};

const char* MuxerName(MovieContainer container)
{
    return container == MovieContainer::QuickTime ? "mov" : "avi";
}

bool IsAvailable(const CodecRecipe& recipe)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(recipe.Encoder);
    const AVOutputFormat* muxer = av_guess_format(MuxerName(recipe.Container), nullptr, nullptr);
    // The query also answers with a negative code when the muxer cannot tell, so only exactly 1
    // counts as yes.
    return encoder && muxer && avformat_query_codec(muxer, encoder->id, FF_COMPLIANCE_NORMAL) == 1;
}

// An unknown or unavailable type is no error: the first available recipe of the container takes
// its place, so callers may get another type than they asked for. Null means that the container
// has no usable codec at all.
const CodecRecipe* FindRecipe(MovieContainer container, uint32_t type)
{
    const CodecRecipe* fallback = nullptr;
    for (const CodecRecipe& recipe : kRecipes) {
        if (recipe.Container != container || !IsAvailable(recipe))
            continue;
        if (recipe.Codec.Type == type)
            return &recipe;
        if (!fallback)
            fallback = &recipe;
    }
    return fallback;
}

// Half-sized chroma needs even sides; with odd ones H.264 keeps it whole instead.
AVPixelFormat ChooseFormat(const CodecRecipe& recipe, const MovieSettings& settings, int width,
                           int height)
{
    const bool hasDepth = (recipe.Codec.Choices & kChooseDepth) != 0;
    // Any depth but 32 means 24 bits: PNG gets RGBA at 32 and RGB24 at 16. A codec without a
    // choice of depth ignores the setting.
    const AVPixelFormat format =
        hasDepth && settings.Depth == 32 ? recipe.Format32 : recipe.Format24;
    if (format == AV_PIX_FMT_YUV420P && std::string_view(recipe.Encoder) == "libx264" &&
        (width % 2 != 0 || height % 2 != 0))
        return AV_PIX_FMT_YUV444P;
    return format;
}

void ApplyQuality(AVCodecContext& context, const CodecRecipe& recipe, const MovieSettings& settings)
{
    const int quality = std::clamp(settings.Quality, 0, 100);
    if ((recipe.Codec.Choices & kChooseQuality) != 0) {
        if (std::string_view(recipe.Encoder) == "libx264") {
            // The scale runs the other way, with 0 the best: quality 100 gives 0, 50 gives 25 and
            // 0 gives 51. The option belongs to the encoder and must be set before it is opened.
            av_opt_set_int(context.priv_data, "crf", (100 - quality) * 51 / 100, 0);
        } else {
            // A fixed quantiser from 2, the best, to 31: quality 50 gives 2 + 14 = 16. The library
            // wants it in lambda units, hence the factor.
            const int scale = 2 + (100 - quality) * 29 / 100;
            context.flags |= AV_CODEC_FLAG_QSCALE;
            context.global_quality = FF_QP2LAMBDA * scale;
        }
    }
    if ((recipe.Codec.Choices & kChooseKeyFrameRate) != 0 && settings.KeyFrameRate > 0)
        context.gop_size = settings.KeyFrameRate;
}

class AvMovieWriter : public MovieWriter {
public:
    bool Open(const std::string& path, MovieContainer container, const MovieSettings& settings,
              int width, int height, int timeScale, int& err);
    bool AddFrame(const MoviePicture& picture, int duration, int& err) override;
    bool Close(int& err) override;

private:
    bool Convert(const MoviePicture& picture, int& err);
    bool Send(const AVFrame* frame, int& err);

    std::unique_ptr<AvOutput> output_;
    AvOwned<AVCodecContext> encoder_;
    AvOwned<AVFrame> frame_;
    AvOwned<AVPacket> packet_;
    AvOwned<SwsContext> scaler_;
    int scalerSourceBytes_ = 0;
    // Owned by the format context in output_, so it is not freed here.
    AVStream* stream_ = nullptr;
    AVRational timeBase_ = {1, 1};
    int64_t time_ = 0;
    std::deque<int> durations_; ///< Of the frames sent, and not yet written.
};

bool AvMovieWriter::Open(const std::string& path, MovieContainer container,
                         const MovieSettings& settings, int width, int height, int timeScale,
                         int& err)
{
    const CodecRecipe* recipe = FindRecipe(container, settings.CodecType);
    const AVCodec* codec = recipe ? avcodec_find_encoder_by_name(recipe->Encoder) : nullptr;
    // Tested before the output is created, so that refused settings never begin a replacement of
    // the file.
    if (!codec || width <= 0 || height <= 0 || timeScale <= 0) {
        err = MVERR_UNSUPPORTED;
        return false;
    }
    output_ = AvOutput::Create(path, MuxerName(container), err);
    encoder_.reset(avcodec_alloc_context3(codec));
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!output_ || !encoder_ || !frame_ || !packet_) {
        err = output_ ? MVERR_OUT_OF_MEMORY : err;
        return false;
    }
    timeBase_ = {1, timeScale};
    AVCodecContext& context = *encoder_;
    context.width = width;
    context.height = height;
    context.pix_fmt = ChooseFormat(*recipe, settings, width, height);
    context.time_base = timeBase_;
    // Without B-frames the packets leave in the order in which the frames went in, and Send relies
    // on that to match them with durations_.
    context.max_b_frames = 0;
    // Such containers keep the codec's headers in their own header and not in the packets; the
    // encoder must know before it is opened.
    if (output_->Get()->oformat->flags & AVFMT_GLOBALHEADER)
        context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ApplyQuality(context, *recipe, settings);

    stream_ = avformat_new_stream(output_->Get(), nullptr);
    int result = stream_ ? avcodec_open2(&context, codec, nullptr) : AVERROR(ENOMEM);
    if (result >= 0)
        result = avcodec_parameters_from_context(stream_->codecpar, &context);
    if (result < 0) {
        err = ErrorFromAv(result);
        return false;
    }
    stream_->time_base = timeBase_;
    AVDictionary* options = nullptr;
    if (container == MovieContainer::QuickTime)
        av_dict_set_int(&options, "video_track_timescale", timeScale, 0);

    frame_->format = context.pix_fmt;
    frame_->width = width;
    frame_->height = height;
    result = av_frame_get_buffer(frame_.get(), 0);
    if (result < 0) {
        // Begin would free the options, but it is not reached on this path.
        av_dict_free(&options);
        err = ErrorFromAv(result);
        return false;
    }
    return output_->Begin(options, err);
}

bool AvMovieWriter::Convert(const MoviePicture& picture, int& err)
{
    // The frame's size is fixed by Open, so only a change between 3 and 4 bytes a pixel calls for
    // another scaler. Pictures must cover that size, as their own is not looked at here.
    if (!scaler_ || scalerSourceBytes_ != picture.BytesPerPixel) {
        const AVPixelFormat source =
            picture.BytesPerPixel == 4 ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24;
        // Exact for every change between the orders of red, green, blue and alpha.
        scaler_.reset(sws_getContext(
            frame_->width, frame_->height, source, frame_->width, frame_->height, encoder_->pix_fmt,
            SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
        scalerSourceBytes_ = picture.BytesPerPixel;
    }
    // The encoder may still hold a reference to the pixels of an earlier frame. This gives the
    // frame a buffer of its own in that case, so that the new picture does not overwrite them.
    const int result = av_frame_make_writable(frame_.get());
    if (!scaler_ || result < 0) {
        err = result < 0 ? ErrorFromAv(result) : MVERR_UNSUPPORTED;
        return false;
    }
    const uint8_t* const planes[] = {picture.Pixels};
    const int strides[] = {picture.RowBytes};
    sws_scale(scaler_.get(), planes, strides, 0, frame_->height, frame_->data, frame_->linesize);
    return true;
}

// Sends one frame, or null to drain the encoder, then writes packets until it has no more. EAGAIN
// means that it wants another frame and AVERROR_EOF that it is empty; both are success.
bool AvMovieWriter::Send(const AVFrame* frame, int& err)
{
    int result = avcodec_send_frame(encoder_.get(), frame);
    while (result >= 0) {
        result = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        // Each packet uses up one duration, so a packet without one means that the encoder gave
        // more packets than it got frames.
        if (result < 0 || durations_.empty())
            break;
        packet_->duration = durations_.front();
        durations_.pop_front();
        packet_->stream_index = stream_->index;
        // The encoder's times are in the movie's units, but the muxer may have chosen others: at
        // 1/600 against 1/1200, a duration of 20 becomes 40.
        av_packet_rescale_ts(packet_.get(), timeBase_, stream_->time_base);
        if (!output_->Write(*packet_, err))
            return false;
    }
    err = result < 0 ? ErrorFromAv(result) : MVERR_INVALID_DATA;
    return false;
}

bool AvMovieWriter::AddFrame(const MoviePicture& picture, int duration, int& err)
{
    // Convert takes anything but 4 bytes as RGB24, so other sizes must stop here.
    if (duration <= 0 || (picture.BytesPerPixel != 3 && picture.BytesPerPixel != 4)) {
        err = MVERR_INVALID_PARAMETER;
        return false;
    }
    if (!Convert(picture, err))
        return false;
    frame_->pts = time_;
    time_ += duration;
    // Must come before Send, which may receive this frame's packet at once. Durations of 20, 20
    // and 40 put the frames at 0, 20 and 40, and leave time_ at 80.
    durations_.push_back(duration);
    return Send(frame_.get(), err);
}

bool AvMovieWriter::Close(int& err)
{
    return Send(nullptr, err) && output_->Finish(err);
}

} // namespace

std::vector<MovieCodec> ListMovieCodecs(MovieContainer container)
{
    std::vector<MovieCodec> codecs;
    for (const CodecRecipe& recipe : kRecipes) {
        if (recipe.Container == container && IsAvailable(recipe))
            codecs.push_back(recipe.Codec);
    }
    return codecs;
}

MovieCodec FindMovieCodec(MovieContainer container, uint32_t type)
{
    const CodecRecipe* recipe = FindRecipe(container, type);
    // Without a usable codec the answer keeps the type that was asked for, with an empty name and
    // no choices.
    return recipe ? recipe->Codec : MovieCodec{type, "", 0};
}

std::unique_ptr<MovieWriter> MovieWriter::Create(const std::string& path, MovieContainer container,
                                                 const MovieSettings& settings, int width,
                                                 int height, int timeScale, int& err)
{
    auto writer = std::make_unique<AvMovieWriter>();
    if (!writer->Open(path, container, settings, width, height, timeScale, err))
        return nullptr;
    return writer;
}

} // namespace movra
