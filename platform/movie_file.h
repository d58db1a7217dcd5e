// Movie files: written frame by frame, read back frame by frame, and given a sound track. Every
// call that can fail answers false or nothing, with the reason in `err`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace movra {

enum class MovieContainer { QuickTime, Avi };

/// What a codec lets the user choose, besides itself.
enum MovieCodecChoice {
    kChooseDepth = 1 << 0,        ///< 24 or 32 bits, the latter with the alpha.
    kChooseQuality = 1 << 1,      ///< 0 to 100.
    kChooseKeyFrameRate = 1 << 2, ///< A key frame at least every so many frames; 0 for the codec's.
};

/// A codec that a container can hold.
struct MovieCodec {
    uint32_t Type;    ///< Its four characters, the first in the high byte, as settings keep it.
    const char* Name; ///< As users see it.
    int Choices;      ///< MovieCodecChoice bits.
};

/// The codecs that this machine can write into a container, the default first.
std::vector<MovieCodec> ListMovieCodecs(MovieContainer container);

/// The codec of a type, or the container's default when that is none that it offers.
MovieCodec FindMovieCodec(MovieContainer container, uint32_t type);

struct MovieSettings {
    uint32_t CodecType = 0;
    int Depth = 32;
    int Quality = 100;
    int KeyFrameRate = 0;
};

/// A frame as the host holds it: rows from the top down, of 4 bytes a pixel (alpha, red, green,
/// blue) or 3 (red, green, blue).
struct MoviePicture {
    const uint8_t* Pixels;
    int RowBytes;
    int BytesPerPixel;
};

/// A movie being written. It is put in place of its path only when it is closed; until then an
/// earlier file of that name stays as it was, and a writer that goes unclosed leaves no trace.
class MovieWriter {
public:
    /// `timeScale` counts the units of a frame's duration in one second.
    static std::unique_ptr<MovieWriter> Create(const std::string& path, MovieContainer container,
                                               const MovieSettings& settings, int width, int height,
                                               int timeScale, int& err);
    virtual ~MovieWriter() = default;

    /// Adds a frame that lasts `duration` units of the time scale.
    virtual bool AddFrame(const MoviePicture& picture, int duration, int& err) = 0;

    /// Completes the movie and puts it in place.
    virtual bool Close(int& err) = 0;
};

struct MovieInfo {
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    int FrameCount = 0;
};

/// A movie being read, with a video track.
class MovieReader {
public:
    static std::unique_ptr<MovieReader> Open(const std::string& path, int& err);
    virtual ~MovieReader() = default;

    virtual MovieInfo Info() const = 0;

    /// Decodes a frame, counted from 1, into 4 bytes a pixel (alpha, red, green, blue), rows of
    /// width * 4 bytes. Nothing for a frame that the movie does not have.
    virtual std::optional<std::vector<uint8_t>> ReadFrame(int frame, int& err) = 0;
};

/// Gives a closed QuickTime movie the sound of a WAVE or AIFF file, as long as the video lasts or
/// as long as the sound does if that is shorter. The movie is replaced only when that worked.
/// False with err 0 when the sound file holds no sound.
bool AddMovieSoundTrack(const std::string& moviePath, const std::string& soundPath, int& err);

} // namespace movra
