/*
 * Checks the reading, drawing and playing of sound with files from sox and ffmpeg, which must be
 * installed, and with headers written by hand. Convert and Write put a file in the temporary
 * folder, Levels fetches the pair of levels drawn for a time, and a played clip ends up in a
 * FakeOutput for inspection. Times count 600 to the second. The first output made receives ranges
 * and the second alerts.
 */
#include "core/sound/sound_track.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace movra {
namespace {

using testing::ElementsAre;

// Never finishes by itself: it counts as playing until Stop is called, so a test can tell that the
// code stopped it.
struct FakeOutput : SoundOutput {
    bool Play(const SoundClip& clip) override
    {
        Clip = clip;
        return true;
    }
    void Stop() override { Clip.reset(); }
    bool IsPlaying() const override { return Clip.has_value(); }

    std::optional<SoundClip> Clip;
};

struct Sound : testing::Test {
    Sound()
    {
        cmOpenSoundChannel([this] {
            auto output = std::make_unique<FakeOutput>();
            // The channel owns the outputs; these plain pointers are good only until
            // cmCloseSoundChannel runs in the destructor.
            voices.push_back(output.get());
            return output;
        });
    }
    ~Sound() override { cmCloseSoundChannel(); }

    // One second, written by another program. Each channel holds a level for a tenth of it: the
    // left goes up from -5 * 4096, and the right is its negative.
    ScoreSound Convert(const std::string& program, const std::string& name, int channels,
                       int rate = 8000)
    {
        Bytes samples;
        for (int frame = 0; frame < rate; ++frame) {
            const int left = (frame * 10 / rate - 5) * 4096;
            for (int channel = 0; channel < channels; ++channel)
                AppendBigEndian<int16_t>(samples, channel == 0 ? left : -left);
        }
        WriteBytes(folder / "raw", samples);
        const std::string r = std::to_string(rate);
        const std::string c = std::to_string(channels);
        // The options behind the program's name are placed after the raw input, so they apply to
        // the file being written. -D turns off sox's dithering, which would blur the exact levels.
        const std::string input = program.starts_with("sox")
                                      ? "sox -D -t raw -e signed -b 16 -B -r " + r + " -c " + c +
                                            " raw" + program.substr(3)
                                      : "ffmpeg -v error -y -f s16be -ar " + r + " -ac " + c +
                                            " -i raw" + program.substr(6);
        EXPECT_EQ(std::system(("cd '" + folder / "" + "' && " + input + " " + name).c_str()), 0);
        return {folder / name};
    }

    ScoreSound Write(const std::string& name, const std::string& hex)
    {
        WriteBytes(folder / name, FromHex(hex));
        return {folder / name};
    }

    // Gives left and right, or an empty list where there is nothing to draw, so that one matcher
    // covers both cases.
    static std::vector<int> Levels(const ScoreSound& sound, uint32_t time)
    {
        const auto levels = cmGetSoundSample(sound, time);
        return levels ? std::vector<int>{levels->Left, levels->Right} : std::vector<int>();
    }

    TempFolder folder;
    std::vector<FakeOutput*> voices;
    int err = -1;
};

TEST_F(Sound, FilesOfOtherProgramsAreDescribedDrawnAndPlayed)
{
    const struct {
        const char* Program;
        const char* Name;
        int Bits, Channels, Rate;
    } cases[] = {
        {"sox -b 8", "a.wav", 8, 1, 8000},   {"sox -b 8", "b.WAV", 8, 2, 8000},
        {"sox -b 16", "c.wav", 16, 1, 8000}, {"sox -b 8", "d.aif", 8, 1, 8000},
        {"sox -b 8", "e.aiff", 8, 2, 8000},  {"sox -b 16", "f.aif", 16, 1, 22050},
        {"sox -b 24", "g.wav", 24, 2, 8000}, {"ffmpeg", "h.wav", 16, 2, 96000},
        {"ffmpeg", "i.aiff", 16, 2, 96000},  {"ffmpeg -c pcm_s16le", "j.aif", 16, 2, 44100}};
    for (const auto& [program, name, bits, channels, rate] : cases) {
        SCOPED_TRACE(name);
        const ScoreSound sound = Convert(program, name, channels, rate);
        const SoundInfo info = cmGetSoundInfo(sound).value();
        EXPECT_TRUE(info.BitsPerSample == bits && info.Channels == channels &&
                    info.SampleRate == rate);
        EXPECT_TRUE(info.Seconds == 1 && info.SampleFrames == unsigned(rate) && info.IsPcm);

        // A step of 4096 is 16 in eight bits, and silence is 128. The first tenth, -5 * 4096, is
        // therefore drawn as 48 on the left and 208 on the right. Mono files show 128 on the
        // right, and 24-bit files show silence on both sides although they can be played.
        const int swing = bits == 24 ? 0 : 16;
        const int rightSwing = channels == 2 ? swing : 0;
        EXPECT_THAT(Levels(sound, 59), ElementsAre(128 - 5 * swing, 128 + 5 * rightSwing));
        EXPECT_THAT(Levels(sound, 599), ElementsAre(128 + 4 * swing, 128 - 4 * rightSwing));
        EXPECT_THAT(Levels(sound, 600), ElementsAre());

        // 60 to 360 is half a second that starts with the second tenth, at -4 * 4096, and ends in
        // the sixth, whose level is 0.
        ASSERT_TRUE(cmPlaySoundRange(sound, SoundRange{60, 360}, err));
        const SoundClip& clip = voices[0]->Clip.value();
        EXPECT_TRUE(clip.Channels == channels && clip.SampleRate == rate);
        EXPECT_EQ(std::ssize(clip.Samples), rate / 2 * channels);
        EXPECT_EQ(clip.Samples.front(), -4 * 4096);
        EXPECT_EQ(clip.Samples.back(), 0);
    }
}

TEST_F(Sound, QuietSamplesOnEitherSideAreSilent)
{
    // The division by 256 rounds towards zero: -255 gives 0 and thus 128, and -300 gives -1 and
    // thus 127. A right shift would round -255 down to -1 and draw a quiet sample as sound.
    for (const auto& [sample, level] :
         {std::pair(-32768, 0), {-300, 127}, {-255, 128}, {255, 128}, {32767, 255}})
        EXPECT_EQ(cmSample16To8(sample), level);
}

TEST_F(Sound, HeadersAreNotTrusted)
{
    const auto wave = [&](const std::string& format, const std::string& rest) {
        return Write("a.wav",
                     "52494646 00000000 57415645 666D7420 12000000 0100" + format + "0000" + rest);
    };
    // 58020000 is 600 in little-endian order, so one sample lasts exactly one unit of time and
    // time 1 is the second byte, 0x20.
    const std::string mono = "0100 58020000 58020000 0100 0800";
    const std::string data = "64617461 FFFFFFFF 1020";
    // The LIST chunk has an odd size of 3 and a padding byte that must be skipped too. The data
    // chunk claims FFFFFFFF bytes, but only the two present may count.
    const ScoreSound sound = wave(mono, "4C495354 03000000 01020300" + data);
    EXPECT_EQ(cmReadWaveHeader(sound.Path, err).value().DataSize, 2U);
    EXPECT_THAT(Levels(sound, 1), ElementsAre(0x20, 128));
    EXPECT_THAT(Levels(sound, UINT32_MAX), ElementsAre());

    // The file that is drawn changes under the open sheet.
    for (const char* format :
         {"0000 58020000 58020000 0100 0800", "0100 00000000 58020000 0100 0800",
          "0100 58020000 00000000 0100 0800", "0100 58020000 58020000 0100 0000",
          "FFFF FFFFFFFF 58020000 0100 1000"}) {
        // wave writes a.wav anew each time, and sound still refers to that path, so Levels meets
        // the damaged header.
        EXPECT_FALSE(cmGetWaveInfo(wave(format, data).Path, err)) << format;
        EXPECT_THAT(Levels(sound, 0), ElementsAre());
    }
    EXPECT_FALSE(cmGetSoundInfo(wave(mono, "4C495354 FFFFFFFF" + data)));

    const auto aiff = [&](const std::string& channels, const std::string& rate,
                          const std::string& offset) {
        // The sound data comes before the format chunk, so neither order may be assumed. Its 11
        // bytes are two four-byte fields and three samples, of which an offset of 1 skips the
        // first. That leaves FF, which is -1 and drawn as 127, and 80. The rate is an 80-bit
        // float: exponent 4008 with mantissa 96... is 1.171875 * 512 = 600.
        return Write("a.aif", "464F524D 00000000 41494646 53534E44 0000000B" + offset +
                                  "00000000 00FF8000"
                                  "434F4D4D 00000012" +
                                  channels + "FFFFFFFF 0008" + rate + "9600000000000000");
    };
    EXPECT_THAT(Levels(aiff("0001", "4008", "00000001"), 0), ElementsAre(127, 128));
    EXPECT_EQ(cmGetAiffInfo(folder / "a.aif", err).value().SampleFrames, 2U);
    EXPECT_FALSE(cmGetSoundInfo(aiff("0000", "4008", "00000001")));
    EXPECT_FALSE(cmGetSoundInfo(aiff("0001", "7FFF", "00000001")));
    EXPECT_FALSE(cmGetSoundInfo(aiff("0001", "0000", "00000001")));
    EXPECT_FALSE(cmGetSoundInfo(aiff("0001", "4008", "FFFFFFFF")));
}

TEST_F(Sound, OneRangePlaysAtATimeAndAlertsBesideIt)
{
    const ScoreSound sound = Convert("sox", "a.wav", 1);
    // The end is cut to the length of the sound, leaving half a second, or 4000 samples. The alert
    // must not disturb them.
    ASSERT_TRUE(cmPlaySoundRange(sound, SoundRange{300, UINT32_MAX}, err));
    EXPECT_TRUE(cmPlaySoundResource(SoundResource::Completion));
    EXPECT_GT(std::ranges::max(voices[1]->Clip->Samples), 5000);
    EXPECT_EQ(voices[0]->Clip->Samples.size(), 4000U);

    // A range that begins at the end has nothing to play. That is no error, so err is 0, but the
    // range played before is stopped.
    EXPECT_FALSE(cmPlaySoundRange(sound, SoundRange{600, 700}, err));
    EXPECT_TRUE(err == 0 && !cmIsSoundPlaying());
    EXPECT_TRUE(cmPlaySoundRange(sound, std::nullopt, err) && cmPlaySoundFile(sound.Path));
    // Stops the range only; the alert's output plays on.
    cmStopSound();
    EXPECT_TRUE(!cmIsSoundPlaying() && voices[1]->IsPlaying());

    EXPECT_FALSE(cmPlaySoundRange({folder / "missing.wav"}, std::nullopt, err));
    EXPECT_EQ(err, MVERR_FILE_NOT_FOUND);
    EXPECT_FALSE(cmPlaySoundRange(Convert("sox -e mu-law", "b.wav", 1), std::nullopt, err));
    EXPECT_EQ(err, MVERR_UNSUPPORTED);
}

} // namespace
} // namespace movra
