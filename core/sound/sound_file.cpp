/*
 * Reads the headers of WAVE and AIFF files into one SoundInfo, from which offsets and samples are
 * worked out the same way for both. The extension picks the reader, ChunkReader walks the chunks,
 * and a failed Require or read comes out of CatchFileErrors as an error code. ReadSoundClip builds
 * on that: it takes the SoundInfo first, then opens the file again and decodes the part asked for
 * to 16 bits.
 */
#include "core/sound/sound_file.h"

#include "utility/file/path.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kExtensibleTag = 0xFFFE;
// Where the sub-format begins in the content of an extensible "fmt " chunk; its first two bytes
// are the real format tag.
constexpr size_t kSubFormatOffset = 24;

// Both formats are one chunk that holds a type and more chunks, each padded to an even size.
class ChunkReader {
public:
    ChunkReader(InputFile& file, uint32_t outerId, std::endian order) : file_(file), order_(order)
    {
        Require(file.ReadNumber<uint32_t>() == outerId);
        // The outer size is passed over: the walk is bounded by the file's length instead.
        file.Skip(sizeof(uint32_t));
        Type = file.ReadNumber<uint32_t>();
        next_ = file.Position();
    }

    // Moves to the content of the next chunk. A writer that could not go back leaves sizes that
    // are too large, so a size is held to the file's.
    void Next()
    {
        // Starting from the stored position lets a caller leave a chunk unread or partly read.
        file_.Seek(next_);
        Id = file_.ReadNumber<uint32_t>();
        Size = file_.ReadNumber<uint32_t>(order_);
        Size = std::min(Size, file_.Remaining());
        // A chunk of 5 bytes is followed by one byte of padding, so the next begins 6 bytes after
        // this content.
        next_ = file_.Position() + Size + Size % 2;
    }

    uint32_t Type = 0;
    uint32_t Id = 0;
    uint64_t Size = 0;

private:
    InputFile& file_;
    std::endian order_;
    uint64_t next_ = 0;
};

void ReadWaveFormat(WaveFileHeader& header, InputFile& file, uint64_t size)
{
    Require(size >= 16);
    // Takes the 16 bytes that every format has and, where present, the rest up to the sub-format
    // tag: 26 at most. A shorter chunk gives a shorter span, hence the size check before the tag
    // is replaced.
    const ByteSpan format = file.Read(std::min<uint64_t>(size, kSubFormatOffset + 2));
    header.FormatTag = LoadLittleEndian<uint16_t>(&format[0]);
    header.Channels = LoadLittleEndian<uint16_t>(&format[2]);
    header.SamplesPerSecond = LoadLittleEndian<uint32_t>(&format[4]);
    header.AverageBytesPerSecond = LoadLittleEndian<uint32_t>(&format[8]);
    header.BlockAlign = LoadLittleEndian<uint16_t>(&format[12]);
    header.BitsPerSample = LoadLittleEndian<uint16_t>(&format[14]);
    if (header.FormatTag == kExtensibleTag && format.size() == kSubFormatOffset + 2)
        header.FormatTag = LoadLittleEndian<uint16_t>(&format[kSubFormatOffset]);
}

WaveFileHeader ReadWaveHeader(const std::string& path)
{
    InputFile file(path);
    ChunkReader chunk(file, FourCC("RIFF"), std::endian::little);
    Require(chunk.Type == FourCC("WAVE"));
    WaveFileHeader header;
    // Stops with the file at the first byte of the samples, which is what DataOffset records
    // below. A "fmt " chunk must come before "data"; otherwise the header is still all zeros and
    // the check after the loop refuses it.
    for (chunk.Next(); chunk.Id != FourCC("data"); chunk.Next()) {
        if (chunk.Id == FourCC("fmt "))
            ReadWaveFormat(header, file, chunk.Size);
    }
    // The average is a divisor for the length in seconds, so it must not be 0.
    Require(header.Channels != 0 && header.SamplesPerSecond != 0 &&
            header.AverageBytesPerSecond != 0);
    header.DataOffset = file.Position();
    header.DataSize = chunk.Size;
    return header;
}

// The limit on the bytes a second keeps every offset inside 64 bits.
bool IsPlausible(const SoundInfo& info)
{
    return info.Channels >= 1 && info.BitsPerSample >= 1 && info.BitsPerSample <= 64 &&
           info.SampleRate >= 1 && info.SampleRate * info.FrameBytes() <= INT32_MAX;
}

std::optional<SoundInfo> WaveInfoOf(const WaveFileHeader& header, int& err)
{
    SoundInfo info = {.Channels = header.Channels,
                      .SampleRate = double(header.SamplesPerSecond),
                      .BitsPerSample = header.BitsPerSample,
                      .DataBytes = header.DataSize,
                      .DataOffset = header.DataOffset,
                      .Seconds = double(header.DataSize) / header.AverageBytesPerSecond,
                      .IsPcm = header.FormatTag == kPcmTag,
                      .IsUnsigned = header.BitsPerSample <= 8};
    // Must come before the division below: it ensures at least one channel and one bit, so
    // FrameBytes is at least 1.
    if (!IsPlausible(info)) {
        err = MVERR_INVALID_DATA;
        return std::nullopt;
    }
    info.SampleFrames = info.DataBytes / info.FrameBytes();
    return info;
}

// An 80-bit float: a sign, an exponent of 15 bits, and 64 bits of which the first is the whole
// part.
double ReadExtended(InputFile& file)
{
    constexpr int kBias = 16383;
    const auto signAndExponent = file.ReadNumber<int16_t>();
    const auto mantissa = file.ReadNumber<uint64_t>();
    // For 44100 the stored exponent is 16398 and the mantissa is 44100 * 2^48; 16398 - 16383 - 63
    // = -48 scales it back to 44100. A negative number becomes 0, which IsPlausible then refuses.
    return signAndExponent < 0 ? 0 : std::ldexp(double(mantissa), signAndExponent - kBias - 63);
}

void ReadAiffFormat(SoundInfo& info, InputFile& file, bool namesCompression)
{
    // These reads follow the order of the fields in the chunk, so they cannot be rearranged. The
    // compression type comes last, and just in AIFC.
    info.Channels = file.ReadNumber<int16_t>();
    info.SampleFrames = file.ReadNumber<uint32_t>();
    info.BitsPerSample = file.ReadNumber<int16_t>();
    info.SampleRate = ReadExtended(file);
    // Also refuses negative channel or bit counts, as both fields are signed. Once past this,
    // Channels is above 0, which the loop in ReadAiffInfo takes as the sign that the format was
    // read.
    Require(IsPlausible(info));

    const uint32_t compression = namesCompression ? file.ReadNumber<uint32_t>() : FourCC("NONE");
    const bool isSwapped = compression == FourCC("sowt");
    info.IsPcm = isSwapped || compression == FourCC("NONE") || compression == FourCC("twos");
    info.ByteOrder = isSwapped ? std::endian::little : std::endian::big;
}

SoundInfo ReadAiffInfo(const std::string& path)
{
    InputFile file(path);
    ChunkReader chunk(file, FourCC("FORM"), std::endian::big);
    Require(chunk.Type == FourCC("AIFF") || chunk.Type == FourCC("AIFC"));

    // The two chunks may come in either order.
    SoundInfo info;
    // Zero stands for "not seen yet". A data offset that was found is at least 8, so it can't be
    // mistaken for that.
    while (info.Channels == 0 || info.DataOffset == 0) {
        chunk.Next();
        if (chunk.Id == FourCC("COMM")) {
            ReadAiffFormat(info, file, chunk.Type == FourCC("AIFC"));
        } else if (chunk.Id == FourCC("SSND")) {
            // The samples follow an offset, a block size, and as many bytes as the offset says.
            const uint64_t start = file.Position();
            // The 8 bytes are the offset and block size fields themselves. Widening first keeps
            // the sum from wrapping for an offset near the 32-bit limit.
            const uint64_t lead = uint64_t{file.ReadNumber<uint32_t>()} + 8;
            Require(lead <= chunk.Size);
            info.DataOffset = start + lead;
            info.DataBytes = chunk.Size - lead;
        }
    }
    // The header's count is held to what the chunk has: 1000 frames of 4 bytes in a chunk with
    // 3000 bytes of samples become 750. This waits until after the loop because it needs both
    // chunks.
    info.SampleFrames = std::min(info.SampleFrames, info.DataBytes / info.FrameBytes());
    info.DataBytes = info.SampleFrames * info.FrameBytes();
    info.Seconds = double(info.SampleFrames) / info.SampleRate;
    return info;
}

} // namespace

uint64_t SoundInfo::OffsetAt(uint32_t time) const
{
    const auto bytesPerSecond = static_cast<uint64_t>(SampleRate * FrameBytes());
    // A time is below 2^32 and the bytes a second below 2^31, so the product fits 64 bits. At
    // 44100 Hz with two channels of 16 bits, time 1 gives 176400 / 600 = 294.
    const uint64_t offset = std::min(time * bytesPerSecond / kSoundTicksPerSecond, DataBytes);
    // Rounds down to a whole frame, so 294 becomes 292 with frames of 4 bytes. Without it, reading
    // could begin in the middle of a sample or on the wrong channel.
    return offset - offset % FrameBytes();
}

int16_t SoundInfo::Decode(const uint8_t* sample) const
{
    // Flipping the top bit moves unsigned silence, 128, to 0; 255 becomes 127 and then 32512, and
    // 0 becomes -32768.
    if (SampleBytes() == 1)
        return static_cast<int16_t>((IsUnsigned ? *sample ^ 0x80 : *sample) << 8);
    // The high bytes come first in big-endian samples and last in little-endian ones. A
    // little-endian sample of 24 bits is read from its second byte, which drops the lowest 8 bits.
    return LoadNumber<int16_t>(ByteOrder == std::endian::big ? sample : sample + SampleBytes() - 2,
                               ByteOrder);
}

std::optional<SoundFileType> cmGetSoundFileType(std::string_view path)
{
    if (HasExtension(path, "wav"))
        return SoundFileType::Wave;
    if (HasExtension(path, "aif") || HasExtension(path, "aiff"))
        return SoundFileType::Aiff;
    return std::nullopt;
}

std::optional<WaveFileHeader> cmReadWaveHeader(const std::string& path, int& err)
{
    return CatchFileErrors(err, [&] { return ReadWaveHeader(path); });
}

std::optional<SoundInfo> cmGetWaveInfo(const std::string& path, int& err)
{
    const auto header = cmReadWaveHeader(path, err);
    // WaveInfoOf sets the code itself, as it runs outside CatchFileErrors.
    return header ? WaveInfoOf(*header, err) : std::nullopt;
}

std::optional<SoundInfo> cmGetAiffInfo(const std::string& path, int& err)
{
    return CatchFileErrors(err, [&] { return ReadAiffInfo(path); });
}

std::optional<SoundInfo> ReadSoundInfo(const std::string& path, int& err)
{
    // The name alone decides: a WAVE file named .aif goes to the AIFF reader, which refuses it for
    // its outer id.
    const auto type = cmGetSoundFileType(path);
    if (!type) {
        err = MVERR_UNSUPPORTED;
        return std::nullopt;
    }
    return *type == SoundFileType::Wave ? cmGetWaveInfo(path, err) : cmGetAiffInfo(path, err);
}

std::optional<SoundClip> ReadSoundClip(const std::string& path, std::optional<SoundRange> range,
                                       int& err)
{
    const auto found = ReadSoundInfo(path, err);
    if (!found)
        return std::nullopt;
    const SoundInfo& info = *found;
    return CatchFileErrors(err, [&] {
        // Thrown inside the lambda, so that it reaches the caller as a code, as a failed read
        // does.
        if (!info.IsPcm)
            ThrowFileError(MVERR_UNSUPPORTED);
        const uint64_t start = range ? info.OffsetAt(range->Start) : 0;
        const uint64_t end =
            range ? info.OffsetAt(range->End) : info.SampleFrames * info.FrameBytes();

        InputFile file(path);
        file.Seek(info.DataOffset + start);
        // An end before the start gives a length of 0, and so an empty clip, where a plain
        // unsigned difference would wrap.
        const ByteSpan stored = file.Read(std::max(start, end) - start);
        SoundClip clip = {info.Channels, int(std::lround(info.SampleRate)), {}};
        clip.Samples.resize(stored.size() / info.SampleBytes());
        for (size_t i = 0; i < clip.Samples.size(); ++i)
            clip.Samples[i] = info.Decode(&stored[i * info.SampleBytes()]);
        return clip;
    });
}

} // namespace movra
