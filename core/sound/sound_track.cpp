/*
 * Plays a sheet's sound and the alerts through two separate outputs, and reads single levels from
 * a sound file for its waveform. Two variables hold the state: the outputs, which exist between
 * cmOpenSoundChannel and cmCloseSoundChannel, and the last waveform file with its description.
 * With no outputs, the play calls answer false and the stop calls do nothing. Closing the channel
 * also lets go of the waveform file.
 */
#include "core/sound/sound_track.h"

#include "platform/file_search.h"

#include <cmath>
#include <numbers>

namespace movra {
namespace {

// The file whose waveform was last drawn. One that cannot be read is remembered as that.
struct Waveform {
    std::string Path;
    std::optional<FileStamp> Stamp;
    std::optional<SoundInfo> Info;
    std::optional<InputFile> File;
};

struct SoundChannelState {
    std::unique_ptr<SoundOutput> Track;
    std::unique_ptr<SoundOutput> Alerts;
};

Waveform waveform;
SoundChannelState channel;

std::optional<SoundLevels> ReadLevels(const std::string& path, uint32_t time)
{
    // A changed stamp makes the same path be read anew. A file that failed is kept with an empty
    // Info, so it isn't tried again for each level until its stamp changes.
    if (const auto stamp = GetFileStamp(path); path != waveform.Path || stamp != waveform.Stamp) {
        int err = 0;
        waveform = {path, stamp, ReadSoundInfo(path, err), std::nullopt};
    }
    if (!waveform.Info)
        return std::nullopt;
    // Opened at the first level asked for, then kept, so that later levels cost just a seek and a
    // read.
    if (!waveform.File)
        waveform.File.emplace(path);

    const SoundInfo& info = *waveform.Info;
    const uint64_t offset = info.OffsetAt(time);
    // OffsetAt holds late times to DataBytes, where no whole frame is left, so times past the end
    // give nothing.
    if (offset + info.FrameBytes() > info.DataBytes)
        return std::nullopt;
    SoundLevels levels;
    if (!info.IsPcm || (info.BitsPerSample != 8 && info.BitsPerSample != 16))
        return levels;

    waveform.File->Seek(info.DataOffset + offset);
    const ByteSpan frame = waveform.File->Read(info.FrameBytes());
    levels.Left = cmSample16To8(info.Decode(&frame[0]));
    if (info.Channels >= 2)
        levels.Right = cmSample16To8(info.Decode(&frame[info.SampleBytes()]));
    return levels;
}

// Two rising notes of a small bell.
SoundClip CompletionChime()
{
    constexpr int kRate = 44100;
    constexpr double kLength = 1.0;
    constexpr double kAttack = 0.005;
    constexpr double kDecayPerSecond = 7;
    constexpr double kLoudness = 9000;
    constexpr struct {
        double Start;
        double Hertz;
    } kNotes[] = {{0, 783.99}, {0.14, 1046.5}};

    SoundClip clip = {1, kRate, std::vector<int16_t>(size_t(kLength * kRate))};
    for (size_t i = 0; i < clip.Samples.size(); ++i) {
        double level = 0;
        for (const auto& note : kNotes) {
            // A note that hasn't begun has age 0, for which both the attack and the sine are 0, so
            // it adds nothing.
            const double age = std::max(double(i) / kRate - note.Start, 0.0);
            level += std::min(age / kAttack, 1.0) * std::exp(-kDecayPerSecond * age) *
                     std::sin(2 * std::numbers::pi * note.Hertz * age);
        }
        // Each note stays within -1 to 1, so the sum of two reaches at most 18000, well inside 16
        // bits.
        clip.Samples[i] = static_cast<int16_t>(kLoudness * level);
    }
    return clip;
}

bool Play(SoundOutput* output, const std::optional<SoundClip>& clip)
{
    return output && clip && !clip->Samples.empty() &&
           Guarded(nullptr, [&] { return output->Play(*clip); });
}

} // namespace

bool cmHasScoreSound(const ScoreWindow& window)
{
    return !cmGetScoreWndInfo(window).Score.Sound.Path.empty();
}

std::optional<SoundInfo> cmGetSoundInfo(const ScoreSound& sound)
{
    int err = 0;
    return ReadSoundInfo(sound.Path, err);
}

std::optional<SoundLevels> cmGetSoundSample(const ScoreSound& sound, uint32_t time)
{
    int err = 0;
    // ReadLevels answers an optional of its own, so the result is nested; this flattens it, and a
    // failed read looks like a time past the end.
    return CatchFileErrors(err, [&] { return ReadLevels(sound.Path, time); })
        .value_or(std::nullopt);
}

uint8_t cmSample16To8(int16_t sample)
{
    // Division rounds toward zero: -32768 gives 0, 32767 gives 255, and -255 to 255 all give 128.
    return kSilentLevel + sample / 256;
}

void cmOpenSoundChannel(const std::function<std::unique_ptr<SoundOutput>()>& open)
{
    // A second call while the channel is open keeps the outputs it has.
    if (!channel.Track)
        channel = {open(), open()};
}

void cmCloseSoundChannel()
{
    channel = {};
    waveform = {};
}

bool cmPlaySoundRange(const ScoreSound& sound, std::optional<SoundRange> range, int& err)
{
    err = 0;
    if (sound.Path.empty())
        return false;
    // Comes before the file is read, so the old sound ends even when the new one can't be played.
    cmStopSound();
    // The clip is read even when there is no output, so err still tells of a bad file.
    return Play(channel.Track.get(), ReadSoundClip(sound.Path, range, err));
}

void cmStopSound()
{
    if (channel.Track)
        channel.Track->Stop();
}

bool cmIsSoundPlaying()
{
    return channel.Track && channel.Track->IsPlaying();
}

bool cmPlaySoundResource(SoundResource resource)
{
    return resource == SoundResource::Completion &&
           Play(channel.Alerts.get(), Guarded(nullptr, CompletionChime));
}

bool cmPlaySoundFile(const std::string& path)
{
    int err = 0;
    return Play(channel.Alerts.get(), ReadSoundClip(path, std::nullopt, err));
}

void cmStopAlert()
{
    if (channel.Alerts)
        channel.Alerts->Stop();
}

bool cmIsAlertPlaying()
{
    return channel.Alerts && channel.Alerts->IsPlaying();
}

} // namespace movra
