// A sheet's sound: its waveform and its playing, and the alert that ends an export.
// Nothing here leaves a pending error.
#pragma once

#include "core/edit/score_window.h"
#include "core/sound/sound_file.h"

#include <functional>

namespace movra {

bool cmHasScoreSound(const ScoreWindow& window);

/// Nothing when the sheet has no sound, or its file cannot be read.
std::optional<SoundInfo> cmGetSoundInfo(const ScoreSound& sound);

inline constexpr uint8_t kSilentLevel = 128;

struct SoundLevels {
    uint8_t Left = kSilentLevel;
    uint8_t Right = kSilentLevel; ///< Silent in a sound of one channel.
};

/// The levels at a time; nothing past the end, and silence unless the samples are plain ones of 8
/// or 16 bits. The file stays open until it changes or another is asked for.
std::optional<SoundLevels> cmGetSoundSample(const ScoreSound& sound, uint32_t time);

/// A sample as a level; quiet ones on either side of zero are silent.
uint8_t cmSample16To8(int16_t sample);

/// Gets ready to play, at start-up. Alerts have a voice of their own, so that neither they nor the
/// sheet's sound cut the other off.
void cmOpenSoundChannel(
    const std::function<std::unique_ptr<SoundOutput>()>& open = OpenSoundOutput);
void cmCloseSoundChannel();

/// Stops what is playing, and begins a range or else the whole sound. False with code 0 when there
/// is nothing to play, or nothing to play it on.
bool cmPlaySoundRange(const ScoreSound& sound, std::optional<SoundRange> range, int& err);

void cmStopSound();
bool cmIsSoundPlaying();

/// The sounds that the program makes itself.
enum class SoundResource { Completion = 173 };

/// Begin an alert, and answer whether it can be heard.
bool cmPlaySoundResource(SoundResource resource);
bool cmPlaySoundFile(const std::string& path);
void cmStopAlert();
bool cmIsAlertPlaying();

} // namespace movra
