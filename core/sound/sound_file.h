// WAVE and AIFF files.
#pragma once

#include "core/file/input_file.h"
#include "platform/sound_output.h"

#include <string_view>

namespace movra {

/// Sound times are counted in these parts of a second.
inline constexpr int kSoundTicksPerSecond = 600;

enum class SoundFileType { Wave = 1, Aiff };

/// By the extension: wav, aif or aiff.
std::optional<SoundFileType> cmGetSoundFileType(std::string_view path);

/// The "fmt " chunk, and where the "data" chunk lies.
struct WaveFileHeader {
    uint64_t DataOffset = 0;
    uint64_t DataSize = 0;  ///< At most what the file has.
    uint16_t FormatTag = 0; ///< Of an extensible format, the tag that it stands for.
    uint16_t Channels = 0;
    uint32_t SamplesPerSecond = 0;
    uint32_t AverageBytesPerSecond = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
};

/// Its channels, rate and bits are never 0, and its data lies inside the file.
struct SoundInfo {
    int Channels = 0;
    double SampleRate = 0;
    int BitsPerSample = 0;
    uint64_t DataBytes = 0;
    uint64_t DataOffset = 0;
    uint64_t SampleFrames = 0;
    double Seconds = 0;
    bool IsPcm = false;
    std::endian ByteOrder = std::endian::little;
    bool IsUnsigned = false; ///< Silence is half the range, not 0.

    int SampleBytes() const { return (BitsPerSample + 7) / 8; }
    int FrameBytes() const { return Channels * SampleBytes(); }

    /// Where in the data the sample frame of a time begins; at most DataBytes.
    uint64_t OffsetAt(uint32_t time) const;

    /// The highest 16 bits of a stored sample.
    int16_t Decode(const uint8_t* sample) const;
};

/// These answer nothing, with a code, for a file that is not what they read.
std::optional<WaveFileHeader> cmReadWaveHeader(const std::string& path, int& err);
std::optional<SoundInfo> cmGetWaveInfo(const std::string& path, int& err);
std::optional<SoundInfo> cmGetAiffInfo(const std::string& path, int& err);
std::optional<SoundInfo> ReadSoundInfo(const std::string& path, int& err);

struct SoundRange {
    uint32_t Start;
    uint32_t End;
};

/// The samples between two times, or all of them.
std::optional<SoundClip> ReadSoundClip(const std::string& path, std::optional<SoundRange> range,
                                       int& err);

} // namespace movra
