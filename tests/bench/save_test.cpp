/*
 * Runs the bench program through the shell in a temporary folder and checks its save verb by exit
 * status, printed text and the bytes of the copy it writes.
 */
#include "core/file/score_file.h"
#include "core/score/defaults.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include <sys/wait.h>

namespace movra {
namespace {

TEST(Bench, SavesASheetOrSaysWhyNot)
{
    const TempFolder folder;
    const auto run = [&](const std::string& arguments) {
        const std::string command =
            "cd '" + folder / "" + "' && '" BENCH "' " + arguments + " >out 2>&1";
        // The result of system is a wait status, so the exit code has to be taken out of it.
        const int status = std::system(command.c_str());
        return std::to_string(WEXITSTATUS(status)) + " " + ReadText(folder / "out");
    };
    ASSERT_TRUE(cmWriteScoreFile(cmNewScoreData({}), folder / "a.tsf", {1, 2, 3, 4}));

    EXPECT_THAT(run("save a.tsf b.tsf"),
                testing::MatchesRegex(R"(0 \{"load_ms":[0-9.]+,"save_ms":[0-9.]+\}.)"));
    EXPECT_EQ(ReadBytes(folder / "b.tsf"), ReadBytes(folder / "a.tsf"));
    EXPECT_EQ(run("save missing.tsf b.tsf"), "1 Failed to open the x-sheet!\n");
    EXPECT_THAT(run("save a.tsf"), testing::StartsWith("2 movra-bench save"));
}

} // namespace
} // namespace movra
