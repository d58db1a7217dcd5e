// Playing sound without waiting for it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace movra {

struct SoundClip {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<int16_t> Samples; ///< One for each channel in turn.
};

/// One voice. It plays for as long as the GUI thread's event loop turns, and stops when it goes.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    /// Begins a copy of a clip in place of what is playing. With no output device it is a quiet
    /// no-op, which answers false.
    virtual bool Play(const SoundClip& clip) = 0;

    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

/// A voice on whichever device is the default when it plays.
std::unique_ptr<SoundOutput> OpenSoundOutput();

} // namespace movra
