/*
 * Runs whole exports into temporary folders and checks the files, messages, logs and memory they
 * leave. The fixture gives each test a 5 x 3 sheet with red, blue and yellow cels; Expose sets
 * which cel each frame shows, and info and start hold the settings. An export begins with
 * cmInitializeExport and advances by repeated calls of cmExport until cmIsExportRunning answers
 * false, which Run does in one go. Tests that must act between the steps drive that loop
 * themselves. The last two tests check layout and text formatting without an export.
 */
#include "core/file/score_file.h"
#include "render/export/export_host.h"
#include "render/export/info_card.h"
#include "render/export/run.h"
#include "render/export/same_frame.h"
#include "render/export/writers.h"
#include "tests/render/fixture.h"
#include "tests/support/allocations.h"
#include "tests/support/movies.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace movra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr PixelValue kYellow = Rgba(255, 255, 0);

struct Export : RenderTest {
    Export()
    {
        score.Header.Name = "shot.tsf";
        score.Header.CameraWidth = 5; // Odd, as movies' rows go wrong first with odd widths.
        score.Header.CameraHeight = 3;
        const std::string cels[] = {"red.drs", "blue.drs", "yellow.drs"};
        const PixelValue colours[] = {kRed, kBlue, kYellow};
        // The cels get the numbers 1, 2 and 3 in this order, which the exposures in the tests
        // refer to.
        for (int i = 0; i < 3; ++i) {
            WriteCel(cels[i], 5, Pixels(15, colours[i]));
            AddCel(0, cels[i]);
        }
        score.Layers[0].Transparency = TransparencyMode::Opaque;
        host.Top = &window;
        info.Folders[0].Path = out + "/";
        info.Width = info.Height = kCameraSize;
        info.DoesUseCompositeDlg = false;
        // Frames count from 0, so this exports ten; the file names count from 1 and end at 0010.
        info.EndFrame = 9;
        start.Preferences.AlertMode = 0;
    }

    uint32_t FormatIndex(const char* name)
    {
        uint32_t index = 0;
        EXPECT_TRUE(mvGetFilePlugInIndex(name, FPCAP_WRITE, &index, &err));
        return index;
    }

    /// Runs the export to its end, and answers whether it began.
    bool Run()
    {
        // A batch runs without a window, and a single export belongs to the test's window.
        start.Window = start.Batch.empty() ? &window : nullptr;
        if (!cmInitializeExport(info, start))
            return false;
        // The limit turns an export that never ends into a failed test, as the answer is then
        // false. True means that it began and stopped, not that it succeeded: a full disk also
        // gives true.
        for (int step = 0; step < 100000 && cmIsExportRunning(); ++step)
            cmExport(info);
        return !cmIsExportRunning();
    }

    // Members are built in the order of declaration, so this one must stay above out, which takes
    // its path.
    TempFolder outFolder;
    std::string out = outFolder / "out";
    ExportInfo info = cmDefaultExportInfo();
    ExportStart start;
};

TEST_F(Export, NumbersStillFilesByFrameStepAndRunsOfTheSamePicture)
{
    // Every frame shows the same cel. Writing each picture once still leaves two files, for the
    // first and the last frame of the run.
    Expose(LayerColumn(0), std::vector<uint32_t>(26, 1));
    const struct {
        bool WritesOnce;
        int Step;
        std::vector<std::string> Files;
    } cases[] = {
        {true, 1, {"shot_0001.DRS", "shot_0010.DRS"}},
        {false,
         1,
         {"shot_0001.DRS", "shot_0002.DRS", "shot_0003.DRS", "shot_0004.DRS", "shot_0005.DRS",
          "shot_0006.DRS", "shot_0007.DRS", "shot_0008.DRS", "shot_0009.DRS", "shot_0010.DRS"}},
        {false,
         2,
         {"shot_0001.DRS", "shot_0003.DRS", "shot_0005.DRS", "shot_0007.DRS", "shot_0009.DRS"}},
    };
    for (const auto& example : cases) {
        // Clears the files of the case before, which would otherwise be listed again.
        std::filesystem::remove_all(out);
        info.DoesntExportSameImage = example.WritesOnce;
        info.FrameStep = example.Step;
        ASSERT_TRUE(Run()) << TakePendingText();
        EXPECT_EQ(TempFolder::List(out), example.Files);
        EXPECT_TRUE(host.Shown.empty());
    }
    MemHandle image = 0;
    mvFilePlugInReadImage(0, (out + "/shot_0001.DRS").c_str(), &image, 1, 0, 32, &err);
    EXPECT_EQ(PixelsOf(OwnedHandle(image).Get()), Pixels(15, kRed));
}

TEST_F(Export, DifferentFramesAreEachWrittenOnce)
{
    // A file appears wherever the cel changes, at frames 1, 3, 4, 7, 8 and 10. The test relies on
    // the default of DoesntExportSameImage, which it does not set.
    Expose(LayerColumn(0), {1, 1, 2, 3, 3, 3, 1, 2, 2, 1});
    ASSERT_TRUE(Run());
    EXPECT_THAT(TempFolder::List(out),
                ElementsAre("shot_0001.DRS", "shot_0003.DRS", "shot_0004.DRS", "shot_0007.DRS",
                            "shot_0008.DRS", "shot_0010.DRS"));
}

TEST_F(Export, AMovieHasEveryFrameInItsRenderedColours)
{
    Expose(LayerColumn(0), {1, 1, 2, 3, 3, 3, 1, 2, 2, 1});
    const std::string sound = folder / "voice.aiff";
    // The test needs the sox tool. Three seconds of sound are far more than the movie's 0.4
    // seconds, so the export has to cut it: 10 frames at 25 a second and 8000 samples a second
    // leave 3200.
    ASSERT_EQ(std::system(("sox -n -r 8000 -b 16 -c 1 '" + sound + "' synth 3 sine 440").c_str()),
              0);
    score.Sound.Path = sound;
    score.Header.FrameRate = 25;
    info.DoesExportSound = true;
    info.DoesntExportSameImage = false;
    for (const char* extension : {"MOV", "AVI"}) {
        info.FileFormat = int(FormatIndex((std::string("x.") + extension).c_str()));
        ASSERT_TRUE(Run()) << TakePendingText();
        const std::string path = out + "/shot." + extension;
        const ProbedMovie movie = ProbeMovie(path);
        EXPECT_EQ(movie.Frames, 10) << extension;
        EXPECT_EQ(movie.FrameRate, "25/1");
        EXPECT_EQ(movie.Width, 5);
        std::vector<Bytes> expected;
        for (int frame = 0; frame < 10; ++frame) {
            Bytes argb;
            // A pixel value keeps red in its lowest byte, then green and blue, while the decoded
            // movie has alpha, red, green, blue. The bytes are therefore laid out one by one, with
            // full alpha.
            for (const PixelValue value : Render(frame))
                argb.insert(argb.end(),
                            {255, uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)});
            expected.push_back(argb);
        }
        EXPECT_EQ(DecodeMovie(path, 5, 3), expected) << extension;
        // Only QuickTime movies take sound; it lasts as long as the picture.
        EXPECT_EQ(movie.SoundSamples, extension == std::string("MOV") ? 8000 * 10 / 25 : 0);
    }
}

TEST_F(Export, ABatchGoesOnAfterABrokenSheetAndLogsIt)
{
    Expose(LayerColumn(0), std::vector<uint32_t>(26, 2));
    score.Header.FrameCount = 26;
    ASSERT_TRUE(cmWriteScoreFile(score, folder / "first.tsf", {}));
    WriteText(folder / "broken.tsf", "not a sheet");
    ASSERT_TRUE(cmWriteScoreFile(score, folder / "last.tsf", {}));
    // The broken sheet stands in the middle, so the last one is exported only if the batch carries
    // on.
    start.Batch = {folder / "first.tsf", folder / "broken.tsf", folder / "last.tsf"};
    start.Preferences.LogFolders = {folder / "logs"};
    info.DoesntExportSameImage = true;
    ASSERT_TRUE(Run());

    const auto written = TempFolder::List(out);
    // The broken sheet leaves no folder behind.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_THAT(written[0], testing::StartsWith("first["));
    EXPECT_THAT(written[1], testing::StartsWith("last["));
    // The constructor's EndFrame of 9 does not apply here, as the file for frame 26 shows: the
    // batch took the sheet's full length.
    EXPECT_THAT(TempFolder::List(out + "/" + written[1]),
                ElementsAre("last_0001.DRS", "last_0026.DRS"));
    const auto logs = TempFolder::List(folder / "logs");
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = ReadText(folder / "logs" + "/" + logs[0]);
    EXPECT_THAT(log, HasSubstr("Export folder \"" + out + "/\"\r\n\r\n"));
    EXPECT_THAT(log, HasSubstr("Open Score : first.tsf\r\n"));
    EXPECT_THAT(log, HasSubstr("Open Score : broken.tsf\r\n"));
    EXPECT_THAT(log,
                HasSubstr("Open Score : broken.tsf\r\n    1 : Wrong x-sheet version!\r\n\r\n"));
    EXPECT_THAT(log, HasSubstr("Open Score : last.tsf\r\n"));
    size_t dones = 0;
    // The search resumes one character after the start of each match, so every match is counted
    // once and the loop ends.
    for (size_t at = 0; (at = log.find("] Export Done.\r\n\r\n", at)) != std::string::npos; ++at)
        ++dones;
    EXPECT_EQ(dones, 2u);
    // In a batch the error goes to the log and no message is shown.
    EXPECT_TRUE(host.Shown.empty());
}

TEST_F(Export, ABatchLogFallsBackToTheNextFolder)
{
    WriteText(folder / "file", "");
    ASSERT_TRUE(cmWriteScoreFile(score, folder / "one.tsf", {}));
    start.Batch = {folder / "one.tsf"};
    // A path that runs through an ordinary file can never become a folder. The next entry does not
    // exist yet either, but can be created along with its parent.
    const std::string unusable = folder / "file" + "/logs";
    start.Preferences.LogFolders = {unusable, folder / "data/logs"};
    ASSERT_TRUE(Run());
    EXPECT_EQ(TempFolder::List(folder / "data/logs").size(), 1u);

    // With no usable folder left, the export does not even begin.
    start.Preferences.LogFolders = {unusable};
    EXPECT_FALSE(cmInitializeExport(info, start));
    EXPECT_EQ(TakePendingText(), "Failed to create a log file!");
}

TEST_F(Export, AFullDiskMovesOnToTheNextFolderOrEndsWithTheMessage)
{
    // No frame repeats the one before it, so ten frames must give ten stills.
    Expose(LayerColumn(0), {1, 2, 3, 1, 2, 3, 1, 2, 3, 1});
    // A file where the first folder should be cannot take stills.
    WriteText(out, "");
    info.Folders[1] = {outFolder / "second/", true};
    ASSERT_TRUE(Run());
    EXPECT_EQ(TempFolder::List(outFolder / "second").size(), 10u);
    EXPECT_TRUE(host.Shown.empty());

    // The first folder can be created again from here on, so the failures below come from the full
    // disk alone.
    std::filesystem::remove(out);
    for (const char* extension : {"x.DRS", "x.MOV"}) {
        info.FileFormat = int(FormatIndex(extension));
        info.Folders[1] = {};
        // Lives for one round of the loop, so the next format starts with its own limit.
        const FullDisk disk(16);
        ASSERT_TRUE(Run());
        // One message is expected for the whole export, not one for each frame that could not be
        // written.
        ASSERT_EQ(host.Shown.size(), 1u) << extension;
        EXPECT_EQ(host.Shown[0], "Failed to save the image!");
        host.Shown.clear();
    }
}

// The sheet may be edited under the export, which reads its own copy.
TEST_F(Export, AnEditDuringTheExportCannotMakeItReadOutsideTheSheet)
{
    Expose(LayerColumn(0), {1, 2, 3, 1, 2, 3, 1, 2, 3, 1});
    info.DoesntExportSameImage = false;
    // Begun by hand instead of through Run, because the sheet has to change between two steps.
    ASSERT_TRUE(cmInitializeExport(
        info, {.Window = &window, .Batch = {}, .Preferences = start.Preferences}));
    cmExport(info);
    EXPECT_TRUE(cmIsExportingScore(window));
    // The new sheet has two frames and one layer. The export still has frames up to 9 to do, which
    // by now exist only in its own copy.
    score = NewSheet(2, 1);
    while (cmIsExportRunning())
        cmExport(info);
    EXPECT_EQ(TempFolder::List(out).size(), 10u);
}

TEST_F(Export, PulldownRecordsFiveFramesForFourWithMixedFields)
{
    TempFolder recorderFolder;
    const std::string recording = recorderFolder / "recording.txt";
    {
        int code = 0;
        // The recorder plug-in writes its lines into this file. The plug-in is shut down and let
        // go of the file before it is closed, and the text is read only after that.
        MvFile* file = mvOpenFile(recording.c_str(), MV_FILE_CREATE_NEW, &code);
        mvwSetDebugMsgToDDRPlugIn(file, file);
        ASSERT_TRUE(mvInitializeDDRPlugIn_E(nullptr, TEST_PLUG_INS, kTestHostId, &code));
        Expose(LayerColumn(0), {1, 2, 3, 1});
        score.Composite.IsConvert24To30 = true;
        info.DoesExportHardDisk = false;
        info.DoesExportDDR = true;
        // One second at 30 frames a second is position 30, where the recording begins.
        info.In = {0, 0, 1, 0};
        info.EndFrame = 3;
        ASSERT_TRUE(Run()) << TakePendingText();
        mvDestroyDDRPlugIn();
        mvwSetDebugMsgToDDRPlugIn(nullptr, nullptr);
        mvCloseFile(file, &code);
    }
    // Each line: the recorder's position, how often, and the colour of the top-left pixel.
    const std::string lines = ReadText(recording);
    // Red, blue, yellow over blue, red over yellow, red; the top line is of the later frame.
    EXPECT_THAT(lines, HasSubstr("30: 1 x FF0000FF\n31: 1 x FFFF0000\n32: 1 x FF00FFFF\n"
                                 "33: 1 x FF0000FF\n34: 1 x FF0000FF\n"));
    // Nothing follows position 34, so four frames gave five and no more.
    EXPECT_THAT(lines, testing::EndsWith("34: 1 x FF0000FF\n"));
}

// Reads the process's resident memory from Linux's status file. stoul skips the blanks after the
// label and stops before the unit. The answer is 0 if the line is not there.
size_t ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stoul(line.substr(6));
    }
    return 0;
}

TEST_F(Export, MemoryStaysFlatOverALongMovie)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "The address sanitizer holds freed memory back, so the process only grows.";
#endif
    score = NewSheet(2400, 1);
    score.Header.Name = "long.tsf";
    score.Header.CameraWidth = 64;
    score.Header.CameraHeight = 48;
    for (const char* name : {"a.drs", "b.drs"}) {
        WriteCel(name, 64, Pixels(64 * 48, name[0] == 'a' ? kRed : kBlue));
        AddCel(0, name);
    }
    std::vector<uint32_t> cels;
    // Cels 1 and 2 alternate, so no frame repeats the one before it.
    for (int frame = 0; frame < 2400; ++frame)
        cels.push_back(uint32_t(frame % 2 + 1));
    Expose(LayerColumn(0), cels);
    info.FileFormat = int(FormatIndex("x.MOV"));
    info.EndFrame = 2399;
    ASSERT_TRUE(cmInitializeExport(
        info, {.Window = &window, .Batch = {}, .Preferences = start.Preferences}));
    size_t after240 = 0;
    size_t after2400 = 0;
    while (cmIsExportRunning()) {
        cmExport(info);
        // Read after each step, so a figure is taken once the export has reached that frame. The
        // first one comes at frame 240, which leaves the growth at the start out of the
        // comparison.
        const int frame = cmExportState().CurrentFrame;
        if (frame == 240)
            after240 = ResidentKilobytes();
        if (frame == 2399)
            after2400 = ResidentKilobytes();
    }
    EXPECT_EQ(ProbeMovie(out + "/long.MOV").Frames, 2400);
    // A tenth of growth is allowed over ten times as many frames: 100000 KB may become 110000.
    EXPECT_LE(after2400, after240 * 11 / 10) << after240 << " KB after 240 frames";
}

TEST_F(Export, AMovieThatFailsLeavesTheFileThatItWasToReplace)
{
    WriteText(folder / "text.xyz", "");
    // This becomes cel 4, after the constructor's three. Frame 1 is good and frame 2 fails, so the
    // export breaks off with a movie already begun.
    AddCel(0, "text.xyz");
    Expose(LayerColumn(0), {1, 4});
    info.EndFrame = 1;
    for (const char* extension : {"MOV", "AVI"}) {
        info.FileFormat = int(FormatIndex((std::string("x.") + extension).c_str()));
        const std::string path = out + "/shot." + extension;
        // The folder is made here because the old movie must be in place before the export starts.
        std::filesystem::create_directories(out);
        WriteText(path, "old");
        // Run answers true although the movie fails, since the export did begin and end.
        EXPECT_TRUE(Run());
        EXPECT_THAT(host.Shown, testing::Contains(HasSubstr("Unable to find the plug-in")));
        // Compared inside EXPECT_TRUE, so a failure does not print a whole movie.
        EXPECT_TRUE(ReadText(path) == "old") << extension;
        // The old file is alone in the folder, so no partly written one stays beside it.
        EXPECT_THAT(TempFolder::List(out), ElementsAre("shot." + std::string(extension)));
        std::filesystem::remove_all(out);
    }
}

// Keeps what would have been shown without taking memory from the export.
struct QuietHost : TestHost {
    Answer ShowMessage(MvWindow owner, std::string_view title, std::string_view text,
                       MessageBox box) override
    {
        // The count of allocations still to succeed is taken out and put back afterwards, so a
        // message neither fails nor shifts the point of failure.
        const int left = PostponeAllocationFailures();
        const Answer answer = TestHost::ShowMessage(owner, title, text, box);
        FailAllocationsAfter(left);
        return answer;
    }
};

// First exports normally and keeps the decoded pictures, then replaces each file with the word old
// and exports again with allocations failing. After a failed attempt each file must hold either
// the old bytes or the complete picture, the sheet must be unchanged, and no handle may be lost.
TEST_F(Export, RunningOutOfMemoryEndsInAMessageAndLeavesEachFileWhole)
{
    QuietHost quiet;
    quiet.Top = &window;
    Expose(LayerColumn(0), {1, 2});
    info.EndFrame = 1;
    const ScoreData before = score;
    const struct {
        const char* Extension;
        bool HasCard;
    } cases[] = {{"DRS", true}, {"MOV", false}, {"AVI", false}};
    for (const auto& format : cases) {
        SCOPED_TRACE(format.Extension);
        info.FileFormat = int(FormatIndex((std::string("x.") + format.Extension).c_str()));
        info.DoesExportScoreInfo = format.HasCard;
        info.Width = format.HasCard ? kHalfCameraSize : kCameraSize;
        // What the export writes, each file of which it finds holding something else.
        ASSERT_TRUE(Run());
        const std::vector<std::string> files = TempFolder::List(out);
        // A still may lack its thumbnail, which is left out when there is no memory for it.
        const auto picture = [&](const std::string& name) -> std::vector<Bytes> {
            const std::string path = out + "/" + name;
            if (format.Extension != std::string("DRS"))
                return DecodeMovie(path, 5, 3);
            uint32_t plugIn = 0;
            int code = 0;
            mvGetFilePlugInNumber(path.c_str(), FPCAP_READ, &plugIn, nullptr);
            const OwnedHandle image = ReadImageFile(plugIn, {path, 1, 0}, 32, code);
            // Bytes that are no image, such as the word old, give an empty result.
            if (!image)
                return {};
            const Pixels pixels = PixelsOf(image.Get());
            const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
            return {Bytes(bytes, bytes + pixels.size() * sizeof(PixelValue))};
        };
        std::map<std::string, std::vector<Bytes>> written;
        for (const std::string& name : files) {
            // The picture has to be read before the next line overwrites the file.
            written[name] = picture(name);
            WriteBytes(out + "/" + name, Bytes{'o', 'l', 'd'});
        }
        const auto isWhole = [&](const std::string& name) {
            return ReadBytes(out + "/" + name) == Bytes{'o', 'l', 'd'} ||
                   picture(name) == written[name];
        };
        // Cached cels hold handles too, so the cache is emptied before this count and again before
        // the later one; otherwise the two could not be compared.
        cmInitCelCache();
        const size_t handles = mvGetHandleCount();
        std::vector<std::string> seen;
        FailInTurn(
            [&] {
                quiet.Shown.clear();
                // Copying the settings takes memory as well, so failures are held off until the
                // copy is made. The copy is then moved into the export, and only the export's own
                // allocations can fail.
                const int left = PostponeAllocationFailures();
                ExportStart begin = start;
                begin.Window = &window;
                FailAllocationsAfter(left);
                bool ran = cmInitializeExport(info, std::move(begin));
                while (ran && cmIsExportRunning())
                    cmExport(info);
                // Failures stop here, since the checks that follow need memory themselves.
                PostponeAllocationFailures();
                // Asked whether to replace the old movie, the user says yes.
                std::erase_if(quiet.Shown, [](const std::string& text) {
                    return text.starts_with("An existing movie file has the same name.");
                });
                return ran && quiet.Shown.empty();
            },
            [&] {
                EXPECT_FALSE(cmIsExportRunning());
                ASSERT_EQ(quiet.Shown.size(), 1U);
                seen.push_back(quiet.Shown[0]);
                EXPECT_EQ(score, before);
                // Neither a missing file nor a leftover temporary one is allowed.
                EXPECT_EQ(TempFolder::List(out), files);
                EXPECT_TRUE(std::ranges::all_of(files, isWhole));
                cmInitCelCache();
                EXPECT_EQ(mvGetHandleCount(), handles);
            });
        // A file that the plug-in cannot write is "Failed to save the image!" whatever the cause.
        EXPECT_THAT(seen, testing::Each(testing::AnyOf("Not enough memory to execute this command!",
                                                       "Not enough memory to do rendering!",
                                                       "Failed to save the image!")))
            << testing::PrintToString(std::set<std::string>(seen.begin(), seen.end()));
        // The check above would also hold for an empty list, so at least one attempt must have
        // failed.
        EXPECT_THAT(seen, testing::Not(testing::IsEmpty()));
        std::filesystem::remove_all(out);
    }
}

// The card is 4 to 3. In 720 x 486 the height sets the size: 486 x 4 / 3 is 648, and the 72 left
// over give 36 on either side. In 480 x 640 the width does: the card is 360 high, with 140 above
// and below.
TEST(InfoCard, FitsTheCardCentredAndKeepsItsShape)
{
    const struct {
        MvRect Target;
        MvRect Fit;
    } cases[] = {
        {{0, 0, 720, 540}, {0, 0, 720, 540}},   {{0, 0, 640, 480}, {0, 0, 640, 480}},
        {{0, 0, 720, 486}, {36, 0, 684, 486}},  {{0, 0, 1920, 1080}, {240, 0, 1680, 1080}},
        {{0, 0, 480, 640}, {0, 140, 480, 500}},
    };
    for (const auto& example : cases) {
        const MvRect fit = cmFitRect({0, 0, kCardWidth, kCardHeight}, example.Target);
        EXPECT_EQ(
            std::tie(fit.Left, fit.Top, fit.Right, fit.Bottom),
            std::tie(example.Fit.Left, example.Fit.Top, example.Fit.Right, example.Fit.Bottom));
    }
}

TEST(ExportWriters, FormatNumbersAndRecorderLines)
{
    // Numbers are padded with zeros to the width, and one that is longer keeps all its digits. A
    // width of 9 gives no padding at all.
    EXPECT_EQ(cmFormatFileNumber(7, 4), "0007");
    EXPECT_EQ(cmFormatFileNumber(12345, 4), "12345");
    EXPECT_EQ(cmFormatFileNumber(7, 9), "7");
    // 100 frames are 4 x 24 + 4. Converted to 30 a second they become 125, or 4 x 30 + 5. The in
    // point 1875 is one minute (1800), two seconds (60) and 15 frames.
    EXPECT_EQ(cmFormatDDRLog(100, true, 1875),
              "Export DDR   Time(24fps) 4s 4f -> Time(30fps) 4s 5f   RecInPoint 0:1:2:15\r\n");
    // Without the conversion 100 is split by 30 straight away, into 3 seconds and 10 frames, and
    // 108000 is exactly one hour.
    EXPECT_EQ(cmFormatDDRLog(100, false, 108000),
              "Export DDR   Time 3s 10f   RecInPoint 1:0:0:0\r\n");
}

} // namespace
} // namespace movra
