/*
 * Drives the bench program's save, render and xsheet verbs from the command line. The fixture
 * gives each test its own temporary folder and turns a run into one string, exit status first and
 * then the output, so that a single matcher covers both. Status 0 goes with a line of timings, 1
 * with work that failed and 2 with arguments that were refused.
 */
#include "core/file/score_file.h"
#include "core/score/defaults.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include <sys/wait.h>

namespace movra {
namespace {

struct Bench : testing::Test {
    // The exit status, and all that was printed.
    std::string RunBench(const std::string& arguments) const
    {
        // The command changes into the folder first, which is why the tests can name files
        // relative to it.
        const std::string command =
            "cd '" + folder / "" + "' && '" BENCH "' " + arguments + " >out 2>&1";
        const int status = std::system(command.c_str());
        return std::to_string(WEXITSTATUS(status)) + " " + ReadText(folder / "out");
    }

    TempFolder folder;
};

TEST_F(Bench, SavesASheetOrSaysWhyNot)
{
    ASSERT_TRUE(cmWriteScoreFile(cmNewScoreData({}), folder / "a.tsf", {1, 2, 3, 4}));

    EXPECT_THAT(RunBench("save a.tsf b.tsf"),
                testing::MatchesRegex(R"(0 \{"load_ms":[0-9.]+,"save_ms":[0-9.]+\}.)"));
    EXPECT_EQ(ReadBytes(folder / "b.tsf"), ReadBytes(folder / "a.tsf"));
    EXPECT_EQ(RunBench("save missing.tsf b.tsf"), "1 Failed to open the x-sheet!\n");
    EXPECT_THAT(RunBench("save a.tsf"), testing::StartsWith("2 movra-bench "));
}

TEST_F(Bench, RendersTheSampleOrSaysWhyNot)
{
    // The argument 2 names the second frame and is no count: one frame is reported and its file is
    // 0002.DRS.
    EXPECT_THAT(RunBench("render '" SAMPLE_SHEET "' --frames 2 --out new/frames --threads 4"),
                testing::MatchesRegex(R"(0 \{"frames":1,"ms_per_frame":[0-9.]+\}.)"));
    EXPECT_GT(ReadBytes(folder / "new/frames/0002.DRS").size(), 100'000U);

    // Only the sheet itself is copied to the folder, and the render then fails for want of its
    // files.
    WriteBytes(folder / "moved.tsf", ReadBytes(SAMPLE_SHEET));
    EXPECT_EQ(RunBench("render moved.tsf --frames 1-1"),
              "1 Unable to find the plug-in or image files required for rendering!\n");
    EXPECT_EQ(RunBench("render moved.tsf --frames 97"), "1 The x-sheet has only 96 frames.\n");
    EXPECT_EQ(RunBench("render moved.tsf --frames 1-97"), "1 The x-sheet has only 96 frames.\n");
    for (const std::string options : {"", "--frames 1-1 --threads 3", "--frames 1-1 --out"})
        EXPECT_THAT(RunBench("render moved.tsf " + options), testing::StartsWith("2 movra-bench "));
    // The last value is beyond 32 bits. The quotes in the command keep the empty value and the
    // trailing space as arguments.
    for (const std::string frames :
         {"0", "0-1", "2-1", "1-", "-1", "+1", "1-+2", "1 ", "x", "", "99999999999"})
        EXPECT_THAT(RunBench("render moved.tsf --frames '" + frames + "'"),
                    testing::StartsWith("2 Frames are N or A-B, counted from 1 and with A up to B, "
                                        "not \"" +
                                        frames + "\".\nmovra-bench "));
}

TEST_F(Bench, TimesTheSheetWindowsDrawing)
{
    EXPECT_THAT(RunBench("xsheet 2>/dev/null"),
                testing::MatchesRegex(R"(0 \{"small_page_ms":[0-9.]+,"large_page_ms":[0-9.]+,)"
                                      R"("large_to_small":[0-9.]+,"frame_change_ms":[0-9.]+,)"
                                      R"("frame_change_share_of_window":[0-9.e-]+\}.)"));
}

} // namespace
} // namespace movra
