// What ffprobe and ffmpeg, which know nothing of this program, make of a movie.
#pragma once

#include "utility/bytes.h"

#include <string>
#include <vector>

namespace movra {

struct ProbedMovie {
    std::string Codec;
    int Width = 0;
    int Height = 0;
    int Frames = 0;        ///< Its samples, however long each one lasts.
    std::string FrameRate; ///< As a fraction, such as "24/1".
    double Duration = 0;   ///< Of the video, in seconds.
    int SoundSamples = 0;  ///< In each channel; 0 when it has no sound.
    int SoundRate = 0;
};

ProbedMovie ProbeMovie(const std::string& path);

/// Each frame as ffmpeg decodes it, 4 bytes a pixel in the order alpha, red, green, blue.
std::vector<Bytes> DecodeMovie(const std::string& path, int width, int height);

} // namespace movra
