/*
 * Inspects movies by running ffprobe and ffmpeg through the shell and reading what they print.
 * ProbeMovie asks about the first video and the first sound stream separately and picks its fields
 * from the key=value lines; DecodeMovie cuts raw video into frames of equal size. A tool that does
 * not start or prints nothing leads to empty or zero results, not to an exception.
 */
#include "tests/support/movies.h"

#include <cstdio>
#include <map>
#include <memory>

namespace movra {
namespace {

struct PipeCloser {
    void operator()(FILE* pipe) const { pclose(pipe); }
};

std::string Run(const std::string& command)
{
    // When popen fails the pointer is null: the loop is skipped, and the closer is not called.
    const std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    std::string output;
    char buffer[4096];
    // Appending by count keeps zero bytes, which raw video may contain.
    for (size_t count; pipe && (count = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, count);
    return output;
}

// key=value lines of one stream.
std::map<std::string, std::string> ProbeStream(const std::string& path, const char* stream)
{
    const std::string output =
        Run("ffprobe -v error -count_packets -select_streams " + std::string(stream) +
            " -show_entries stream=codec_name,width,height,nb_read_packets,r_frame_rate,duration,"
            "duration_ts,sample_rate -of default=nw=1 '" +
            path + "'");
    std::map<std::string, std::string> values;
    size_t start = 0;
    // Only lines that end in a newline count. "width=640" is split at its first "=" into "width"
    // and "640".
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

int Number(const std::map<std::string, std::string>& values, const char* name)
{
    // A missing key gives 0, and so does a value that does not start with a number, such as "N/A".
    const auto found = values.find(name);
    return found == values.end() ? 0 : std::atoi(found->second.c_str());
}

} // namespace

ProbedMovie ProbeMovie(const std::string& path)
{
    // A movie without one of the streams leaves that map empty, so its fields become 0 or "".
    const auto video = ProbeStream(path, "v:0");
    const auto sound = ProbeStream(path, "a:0");
    ProbedMovie movie = {
        .Codec = video.contains("codec_name") ? video.at("codec_name") : "",
        .Width = Number(video, "width"),
        .Height = Number(video, "height"),
        .Frames = Number(video, "nb_read_packets"),
        .FrameRate = video.contains("r_frame_rate") ? video.at("r_frame_rate") : "",
        .Duration = video.contains("duration") ? std::atof(video.at("duration").c_str()) : 0,
        .SoundSamples = Number(sound, "duration_ts"),
        .SoundRate = Number(sound, "sample_rate")};
    return movie;
}

std::vector<Bytes> DecodeMovie(const std::string& path, int width, int height)
{
    // Passthrough keeps ffmpeg from repeating or dropping frames to even out the rate. Nothing is
    // scaled, so width and height must be the movie's own for the cuts to fall between frames.
    const std::string output =
        Run("ffmpeg -v error -i '" + path +
            "' -map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt argb -");
    // ARGB takes 4 bytes a pixel: at 2 by 2 a frame has 16 bytes, so 40 bytes of output give 2
    // frames and the last 8 are dropped. A size of 0 gives no frames, where the loop would
    // otherwise never advance.
    const size_t frameSize = size_t(width) * size_t(height) * 4;
    std::vector<Bytes> frames;
    for (size_t at = 0; frameSize > 0 && at + frameSize <= output.size(); at += frameSize)
        frames.emplace_back(output.begin() + ptrdiff_t(at),
                            output.begin() + ptrdiff_t(at + frameSize));
    return frames;
}

} // namespace movra
