/*
 * Plays a second of stereo silence twice without waiting in between, and checks that the output
 * reports playing exactly when Play said it had begun, and not after Stop.
 */
#include "platform/sound_output.h"

#include "tests/support/fakes.h"

#include <gtest/gtest.h>

namespace movra {
namespace {

TEST(SoundOutput, PlaysOnlyIfItSaysSoWithOrWithoutADevice)
{
    StartApplication();
    const SoundClip silence = {2, 44100, std::vector<int16_t>(2 * 44100)};
    const auto output = OpenSoundOutput();
    for (int round = 0; round < 2; ++round) {
        const bool hasBegun = output->Play(silence);
        EXPECT_EQ(output->IsPlaying(), hasBegun);
    }
    output->Stop();
    EXPECT_FALSE(output->IsPlaying());
}

} // namespace
} // namespace movra
