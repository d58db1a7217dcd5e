/*
 * Writes movies through the QuickTime and AVI file plug-ins, and in one test through MovieWriter
 * directly, then checks the finished files with the probe and decoder helpers. The Movie fixture
 * loads the plug-ins and looks up their numbers, and its Create and Add start a movie and append
 * frames to it. A movie is then either closed, which completes it, or given up through the recover
 * call. TestFrame gives the same picture for the same arguments, so expected pixels come from
 * calling it again. The last tests cover the codec choice, which is kept in the settings and
 * changed through a dialog.
 */
#include "platform/movie_file.h"
#include "platform/settings.h"
#include "tests/support/fakes.h"
#include "tests/support/images.h"
#include "tests/support/movies.h"
#include "tests/support/user.h"

#include <QComboBox>

#include <gmock/gmock.h>

#include <cstring>

namespace movra {
namespace {

// Odd sides, as movies with rows of odd lengths go wrong first.
constexpr int kWidth = 33;
constexpr int kHeight = 17;

/// A picture that differs in every pixel and every frame, with every level of alpha.
OwnedHandle TestFrame(int frame, int bitCount = 32)
{
    Pixels pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // At 24 bits the alpha is fixed at 255. The colours do not depend on the depth, so
            // frames of both depths share one expected picture once alpha is left out.
            const uint32_t alpha = bitCount == 24 ? 255 : (x * 8 + y + frame) & 0xFF;
            // Red lies in the lowest byte, then green and blue, with alpha on top. Each term is
            // masked before its shift, so a large frame number wraps and does not spill into the
            // next channel.
            pixels.push_back((uint32_t(x * 7 + frame) & 0xFF) | (uint32_t(y * 13) & 0xFF) << 8 |
                             (uint32_t(frame * 31 + x * y) & 0xFF) << 16 | alpha << 24);
        }
    }
    return MakeImage(kWidth, pixels, bitCount);
}

/// An image's bytes as a decoder gives them: alpha, red, green, blue.
Bytes ArgbOf(const OwnedHandle& image, bool hasAlpha)
{
    Bytes bytes;
    for (const PixelValue value : PixelsOf(image.Get())) {
        // A pixel holds red in its low byte, so the bytes are picked one by one to get the order
        // alpha, red, green, blue. Without alpha the first byte is 255, as for a movie that stores
        // none.
        bytes.insert(bytes.end(), {uint8_t(hasAlpha ? value >> 24 : 255), uint8_t(value),
                                   uint8_t(value >> 8), uint8_t(value >> 16)});
    }
    return bytes;
}

// Builds a mono 16-bit PCM file in memory, field by field in the order of the RIFF format, with
// every number in little-endian order. The sizes in the header are worked out from the sample
// count, so nothing has to be patched afterwards.
Bytes WaveFile(int rate, int samples)
{
    Bytes file;
    const auto add = [&](std::string_view text) {
        file.insert(file.end(), text.begin(), text.end());
    };
    const auto add32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file.push_back(uint8_t(value >> (8 * i)));
    };
    const auto add16 = [&](uint16_t value) {
        file.insert(file.end(), {uint8_t(value), uint8_t(value >> 8)});
    };
    add("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format
    // chunk and 8 for the head of the data chunk make 36, plus 2 for each sample. 8000 samples
    // give 16036.
    add32(36 + uint32_t(samples) * 2);
    add("WAVEfmt ");
    add32(16);
    add16(1);
    add16(1);
    add32(uint32_t(rate));
    // Bytes per second, which for one channel of two bytes is twice the rate. It has to agree with
    // the block size of 2 and the 16 bits written next.
    add32(uint32_t(rate) * 2);
    add16(2);
    add16(16);
    add("data");
    add32(uint32_t(samples) * 2);
    for (int i = 0; i < samples; ++i)
        add16(uint16_t(i * 37));
    return file;
}

// Holds the loaded plug-ins for one test. Their numbers are found by file extension, so the tests
// do not rest on the order in which the plug-ins were loaded.
struct Movie : testing::Test {
    Movie()
    {
        EXPECT_TRUE(
            mvInitializeFilePlugIn_E(nullptr, FPCAP_MOVIE, SHIPPED_PLUG_INS, kTestHostId, &err));
        EXPECT_TRUE(mvGetFilePlugInNumber("a.mov", 0, &quickTime, &err));
        EXPECT_TRUE(mvGetFilePlugInNumber("a.avi", 0, &avi, &err));
    }
    ~Movie() override { mvDestroyFilePlugIn(); }

    bool Create(uint32_t number, const std::string& path, uint32_t framesPerSecond,
                int width = kWidth, int height = kHeight)
    {
        return mvFilePlugInCreateMovie(number, path.c_str(), 0, 0, width, height, framesPerSecond,
                                       0, &err);
    }

    // The hold is the number of frame lengths that the picture stays on screen, 1 unless a test
    // says otherwise.
    bool Add(uint32_t number, const OwnedHandle& image, uint32_t hold = 1)
    {
        return mvFilePlugInAddMovie(number, image.Get(), hold, &err);
    }

    TempFolder folder;
    uint32_t quickTime = 0;
    uint32_t avi = 0;
    int err = 0;
};

TEST_F(Movie, QuickTimeKeepsEveryColourAndAlphaOfItsDefaultCodec)
{
    const std::string path = folder / "take.mov";
    ASSERT_TRUE(Create(quickTime, path, 24));
    std::vector<Bytes> expected;
    for (int frame = 0; frame < 10; ++frame) {
        // Frame 4 is held for three frame lengths, so ten pictures fill 9 + 3 = 12 lengths, half a
        // second at 24 a second.
        ASSERT_TRUE(Add(quickTime, TestFrame(frame), frame == 4 ? 3 : 1)) << err;
        expected.push_back(ArgbOf(TestFrame(frame), true));
    }
    ASSERT_TRUE(mvFilePlugInCloseMovie(quickTime, &err)) << err;

    const ProbedMovie movie = ProbeMovie(path);
    EXPECT_EQ(movie.Codec, "qtrle");
    EXPECT_EQ(movie.Width, kWidth);
    EXPECT_EQ(movie.Height, kHeight);
    EXPECT_EQ(movie.Frames, 10); // The held frame is one sample of three frames' length.
    EXPECT_DOUBLE_EQ(movie.Duration, 12.0 / 24);
    EXPECT_EQ(DecodeMovie(path, kWidth, kHeight), expected);

    FileImageInfo info = {};
    ASSERT_TRUE(mvGetFilePlugInImageInformation(quickTime, path.c_str(), 0, &info, &err));
    EXPECT_EQ(info.FrameCount, 10u);
    EXPECT_EQ(info.Rect.Right, kWidth);
    EXPECT_EQ(info.BitCount, 32u);
    MemHandle image = 0;
    // Frames are numbered from 1 here, so number 10 is the picture made by TestFrame(9).
    ASSERT_EQ(mvFilePlugInReadImage(quickTime, path.c_str(), &image, 10, 0, 32, &err), 1);
    EXPECT_EQ(PixelsOf(OwnedHandle(image).Get()), PixelsOf(TestFrame(9).Get()));
    EXPECT_EQ(mvFilePlugInReadImage(quickTime, path.c_str(), &image, 11, 0, 32, &err), 0);
    // The variable still had the handle of the read before, so the zero shows that a failed read
    // clears it.
    EXPECT_EQ(image, 0);
}

TEST_F(Movie, QuickTimeFramesOfTwentyFourBitsAreClearWhereTheyAreWhite)
{
    const std::string path = folder / "white.mov";
    // One white pixel, and one whose low byte, red, is 254. The expected bytes give alpha 0 to the
    // first and 255 to the second, while both keep their colours.
    const OwnedHandle image = MakeImage(2, {0xFFFFFF, 0x0000FE}, 24);
    ASSERT_TRUE(Create(quickTime, path, 30, 2, 1));
    ASSERT_TRUE(Add(quickTime, image));
    ASSERT_TRUE(mvFilePlugInCloseMovie(quickTime, &err));
    const std::vector<Bytes> expected = {{0, 255, 255, 255, 255, 254, 0, 0}};
    EXPECT_EQ(DecodeMovie(path, 2, 1), expected);
}

// 7 does not divide 600, so the times of frames are rounded from their running total.
TEST_F(Movie, QuickTimeKeepsItsLengthAtAnyRate)
{
    for (const uint32_t rate : {7u, 24u, 29u}) {
        const std::string path = folder / ("rate" + std::to_string(rate) + ".mov");
        ASSERT_TRUE(Create(quickTime, path, rate));
        // As many frames as the rate make exactly one second. Rounding each length by itself would
        // drift: 600 / 7 is about 85.7, and seven frames of 86 would come to 602 units.
        for (uint32_t frame = 0; frame < rate; ++frame)
            ASSERT_TRUE(Add(quickTime, TestFrame(int(frame))));
        ASSERT_TRUE(mvFilePlugInCloseMovie(quickTime, &err));
        EXPECT_DOUBLE_EQ(ProbeMovie(path).Duration, 1.0) << rate;
    }
}

TEST_F(Movie, SoundLastsAsLongAsTheShorterOfSoundAndPicture)
{
    const std::string path = folder / "sound.mov";
    ASSERT_TRUE(Create(quickTime, path, 24));
    for (int frame = 0; frame < 24; ++frame)
        ASSERT_TRUE(Add(quickTime, TestFrame(frame)));
    ASSERT_TRUE(mvFilePlugInCloseMovie(quickTime, &err));
    // Decoded before any sound is added, to show later that adding sound leaves the pictures as
    // they were.
    const std::vector<Bytes> pictures = DecodeMovie(path, kWidth, kHeight);

    const std::string longSound = folder / "long.wav";
    // Three seconds of sound against one second of picture, so 8000 of the 24000 samples may
    // remain.
    WriteBytes(longSound, WaveFile(8000, 8000 * 3));
    ASSERT_TRUE(mvFilePlugInAddSoundMovie(quickTime, path.c_str(), longSound.c_str(), &err)) << err;
    ProbedMovie movie = ProbeMovie(path);
    EXPECT_EQ(movie.SoundRate, 8000);
    EXPECT_EQ(movie.SoundSamples, 8000);
    EXPECT_EQ(movie.Frames, 24);
    EXPECT_EQ(DecodeMovie(path, kWidth, kHeight), pictures);

    const std::string shortSound = folder / "short.aiff";
    // This needs the sox program on the machine; without it the command's status is not 0 and the
    // test stops here.
    ASSERT_EQ(
        std::system(("sox -n -r 11025 -b 16 -c 2 '" + shortSound + "' synth 0.5 sine 440").c_str()),
        0);
    ASSERT_TRUE(mvFilePlugInAddSoundMovie(quickTime, path.c_str(), shortSound.c_str(), &err));
    movie = ProbeMovie(path);
    EXPECT_EQ(movie.SoundRate, 11025);
    // Half a second at 11025 is 5512.5 samples, which the integer division takes down to 5512. The
    // sound has two channels, yet a pair counts as one sample. The probe now reports this sound's
    // rate and length and no longer those of the first.
    EXPECT_EQ(movie.SoundSamples, 11025 / 2);

    // A file without sound adds none, and is no failure with a code.
    const std::string silent = folder / "silent.mov";
    ASSERT_TRUE(Create(quickTime, silent, 24));
    ASSERT_TRUE(Add(quickTime, TestFrame(0)));
    ASSERT_TRUE(mvFilePlugInCloseMovie(quickTime, &err));
    // The call returns false while err is 0, so a caller must look at both to tell a silent file
    // from a real failure.
    EXPECT_FALSE(mvFilePlugInAddSoundMovie(quickTime, path.c_str(), silent.c_str(), &err));
    EXPECT_EQ(err, 0);
}

TEST_F(Movie, AviKeepsEveryColourOfUncompressedFramesAndRepeatsHeldOnes)
{
    const std::string path = folder / "take.avi";
    ASSERT_TRUE(Create(avi, path, 25));
    std::vector<Bytes> expected;
    for (int frame = 0; frame < 5; ++frame) {
        const int hold = frame == 2 ? 3 : 1;
        // Even frames are given at 24 bits and odd ones at 32, so one movie has to take both
        // depths.
        ASSERT_TRUE(Add(avi, TestFrame(frame, frame % 2 == 0 ? 24 : 32), uint32_t(hold)));
        // A held frame is stored again for each length here, unlike the single longer sample in
        // QuickTime: four frames once and one three times make 7.
        for (int i = 0; i < hold; ++i)
            expected.push_back(ArgbOf(TestFrame(frame), false));
    }
    ASSERT_TRUE(mvFilePlugInCloseMovie(avi, &err));

    const ProbedMovie movie = ProbeMovie(path);
    EXPECT_EQ(movie.Codec, "rawvideo");
    EXPECT_EQ(movie.Frames, 7);
    EXPECT_EQ(movie.FrameRate, "25/1");
    EXPECT_EQ(DecodeMovie(path, kWidth, kHeight), expected);
}

// Every codec that a dialog offers must write a movie that others can read.
TEST_F(Movie, EveryOfferedCodecWritesAReadableMovie)
{
    for (const auto& [container, number, extension] :
         {std::tuple{MovieContainer::QuickTime, quickTime, ".mov"},
          std::tuple{MovieContainer::Avi, avi, ".avi"}}) {
        const auto codecs = ListMovieCodecs(container);
        ASSERT_FALSE(codecs.empty());
        for (const MovieCodec& codec : codecs) {
            for (const int depth : {24, 32}) {
                const MovieSettings chosen = {
                    .CodecType = codec.Type, .Depth = depth, .Quality = 50, .KeyFrameRate = 2};
                // Codec name, depth and extension together keep the files apart, as they all go
                // into one folder.
                const std::string path =
                    folder / (std::string(codec.Name) + std::to_string(depth) + extension);
                int code = 0;
                auto writer =
                    MovieWriter::Create(path, container, chosen, kWidth, kHeight, 24, code);
                ASSERT_TRUE(writer) << codec.Name << ' ' << code;
                const OwnedHandle frame = TestFrame(1);
                // The lock is declared after the frame, so it is released before the image that it
                // points into is freed.
                const LockedImage image(frame.Get());
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(writer->AddFrame({image.Row(0), image.Get()->RowBytes, 4}, 1, code))
                        << codec.Name;
                ASSERT_TRUE(writer->Close(code)) << codec.Name;
                EXPECT_EQ(ProbeMovie(path).Frames, 3) << codec.Name;
                EXPECT_EQ(ProbeMovie(path).Width, kWidth) << codec.Name;
            }
        }
    }
}

// Checks the target file at each stage: untouched while frames are added, untouched after the
// movie is given up, and replaced once a movie is closed.
TEST_F(Movie, AMovieBeingReplacedSurvivesUntilTheNewOneIsComplete)
{
    const std::string path = folder / "take.mov";
    WriteText(path, "the old take");
    ASSERT_TRUE(Create(quickTime, path, 24));
    ASSERT_TRUE(Add(quickTime, TestFrame(0)));
    EXPECT_EQ(ReadText(path), "the old take");
    mvFilePlugInRecoverMovie(quickTime);
    EXPECT_EQ(ReadText(path), "the old take");
    // Nothing but the old file is left, so giving a movie up also removes whatever had been
    // written beside it.
    EXPECT_THAT(folder.Names(), testing::ElementsAre("take.mov"));

    // The plug-in number decides how the movie is written, so AVI is used here although the path
    // ends in .mov.
    ASSERT_TRUE(Create(avi, path, 24));
    ASSERT_TRUE(Add(avi, TestFrame(0)));
    ASSERT_TRUE(mvFilePlugInCloseMovie(avi, &err));
    EXPECT_EQ(ProbeMovie(path).Frames, 1);
}

TEST_F(Movie, AFullDiskIsReportedAndLeavesNothing)
{
    for (const uint32_t number : {quickTime, avi}) {
        const std::string path = folder / "full.mov";
        ASSERT_TRUE(Create(number, path, 24));
        {
            const FullDisk disk(20000);
            bool isAdded = true;
            // Forty frames of 33 by 17 pixels are 89760 bytes at 4 bytes a pixel. The failure may
            // come from a frame or only from the close, so the loop stops at the first refusal and
            // the close is tried just when every frame went in.
            for (int frame = 0; frame < 40 && isAdded; ++frame)
                isAdded = Add(number, TestFrame(frame));
            isAdded = isAdded && mvFilePlugInCloseMovie(number, &err);
            EXPECT_FALSE(isAdded);
            EXPECT_EQ(err, MVERR_DISK_FULL);
        }
        // Recovering comes after the inner block, when the disk is no longer full. The folder must
        // be empty again before the next plug-in uses the same path.
        mvFilePlugInRecoverMovie(number);
        EXPECT_TRUE(folder.Names().empty());
    }
}

TEST_F(Movie, TheChosenCodecIsKeptFromRunToRun)
{
    // A type of 0 asks for the container's default codec, while a known type gives that codec
    // back.
    EXPECT_EQ(FindMovieCodec(MovieContainer::QuickTime, 0).Type, FourCC("rle "));
    EXPECT_EQ(FindMovieCodec(MovieContainer::Avi, 0).Type, FourCC("DIB "));
    EXPECT_EQ(FindMovieCodec(MovieContainer::QuickTime, FourCC("png ")).Type, FourCC("png "));
    // The stored record is the one of the format, 38 bytes for QuickTime.
    mvDestroyFilePlugIn();
    // Read after the plug-ins are destroyed, so the record is checked in the state that the next
    // run would find.
    const auto stored = SettingsKey("PlugIn/File/QuickTime").ReadBytes("CompressParam");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 38u);
    // The type is stored with its low byte first, so "rle " appears backwards, just after the
    // first 4 bytes.
    EXPECT_EQ(std::string(stored->begin() + 4, stored->begin() + 8), " elr");
    EXPECT_EQ(SettingsKey("PlugIn/File/AVI").ReadBytes("CompressParam")->size(), 44u);
}

struct MovieCompression : Movie {
    MovieCompression() { StartApplication(); }

    // Opens a plug-in's compression dialog, notes the codec that it shows, and chooses the last
    // one before OK or Cancel.
    int ShownThenChooseLast(uint32_t number, const char* keys)
    {
        int shown = -1;
        // The answer must be registered before the dialog opens, since the call below does not
        // return until the dialog is closed. The lambda uses shown and keys by reference, and both
        // live until then.
        user.WillAnswer([&](QWidget& dialog) {
            auto& codecs = Find<QComboBox>(dialog, "codecList");
            EXPECT_GE(codecs.count(), 2);
            // Noted before the selection changes, so the result is the codec that the dialog
            // opened with. It stays -1 if no dialog appears.
            shown = codecs.currentIndex();
            codecs.setCurrentIndex(codecs.count() - 1);
            Press(dialog, keys);
        });
        mvFilePlugInSetMovieCompression(number, &err);
        return shown;
    }

    User user;
};

// Each movie plug-in's dialog opens on the codec that it keeps, which only OK changes.
TEST_F(MovieCompression, OnlyOkChangesTheKeptCodec)
{
    for (const uint32_t number : {quickTime, avi}) {
        EXPECT_EQ(ShownThenChooseLast(number, "Esc"), 0) << number;
        // Despite its name, this is the codec shown on opening, which is still the first. The last
        // one is kept from this Return onwards and is seen by the next call.
        const int last = ShownThenChooseLast(number, "Return");
        EXPECT_EQ(last, 0) << "the cancel kept the first";
        EXPECT_GT(ShownThenChooseLast(number, "Esc"), 0) << "OK kept the last";
    }
}

} // namespace
} // namespace movra
