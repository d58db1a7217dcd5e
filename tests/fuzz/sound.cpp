// WAVE and AIFF files. The input's first byte chooses the kind, and the rest is the file.
#include "core/sound/sound_file.h"
#include "tests/fuzz/fuzz.h"

using namespace movra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is nothing to choose the kind by, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    const std::string path =
        WriteInput({data + 1, size - 1}, data[0] % 2 ? "Fuzzed.aif" : "Fuzzed.wav");
    int err = 0;
    const auto info = ReadSoundInfo(path, err);
    if (!info)
        return 0;
    // The file is one byte shorter than the input, hence size - 1.
    Expect(info->Channels > 0 && info->SampleRate > 0 && info->BitsPerSample > 0 &&
               info->DataOffset + info->DataBytes <= size - 1,
           "the sound's figures are sound, and its data lies inside the file");
    const auto whole = ReadSoundClip(path, std::nullopt, err);
    if (whole)
        Expect(whole->Samples.size() <= info->DataBytes, "the samples are those of the data");
    // With an end of 90 ticks the ranges are 30 to 60, inside the sound, and 90 to 91, just past
    // its whole ticks. Their results are ignored: here it only matters that reading them returns.
    const uint32_t end = uint32_t(info->Seconds * kSoundTicksPerSecond);
    ReadSoundClip(path, SoundRange{end / 3, end / 3 * 2}, err);
    ReadSoundClip(path, SoundRange{end, end + 1}, err);
    return 0;
}
