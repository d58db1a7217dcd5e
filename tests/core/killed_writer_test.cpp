// A writer killed at any moment leaves the whole old file or the whole new one, and the next write
// clears away its draft. A child process writes two versions of a file in turn until it is killed;
// `--rounds=N` kills it N times.
#include "core/file/score_file.h"
#include "core/score/structure.h"
#include "tests/core/fixture.h"
#include "tests/support/options.h"
#include "utility/file/tags.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace movra {
namespace {

using Clock = std::chrono::steady_clock;

struct KilledWriter : testing::Test {
    /// Learns the two versions that `write(0)` and `write(1)` give, and how long one takes, then
    /// kills a child that writes them in turn, at random moments, and looks at the file each time.
    void KillInTurn(const std::function<bool(int version)>& write)
    {
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(write(1));
        const std::string second = ReadText(path);
        ASSERT_TRUE(write(0));
        const std::string first = ReadText(path);
        ASSERT_NE(first, second);
        const auto writing = (Clock::now() - start) / 2;

        const int seed = CommandLineNumber("seed", static_cast<int>(std::random_device()()));
        std::mt19937 random(seed);
        std::uniform_int_distribution<Clock::rep> delay(0, 3 * writing.count());
        int firstSeen = 0;
        const int rounds = CommandLineNumber("rounds", 20);
        for (int round = 0; round < rounds && !HasFailure(); ++round) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int version = 1;; version ^= 1)
                    write(version);
            }
            std::this_thread::sleep_for(Clock::duration(delay(random)));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string content = ReadText(path);
            EXPECT_TRUE(content == first || content == second)
                << "Seed " << seed << ", round " << round << ": " << content.size() << " bytes";
            firstSeen += content == first;
        }
        RecordProperty("OldFileKept", firstSeen);
        // The next write clears away what the killed writers left.
        ASSERT_TRUE(write(0));
        EXPECT_THAT(folder.Names(), testing::ElementsAre("shot"));
    }

    TempFolder folder;
    std::string path = folder / "shot";
};

TEST_F(KilledWriter, LeavesAWholeSheet)
{
    std::array<ScoreData, 2> versions = {NewSheet(3000, 12), NewSheet(2000, 12)};
    versions[1].Header.Memo = "Second";
    const Feedback silent;
    KillInTurn([&](int version) { return cmWriteScoreFile(versions[version], path, {}); });
}

TEST_F(KilledWriter, LeavesAWholeTaggedCel)
{
    WriteText(path, "DRIM" + std::string(4 << 20, 'p'));
    const std::array tags = {CopyToHandle(Bytes(300'000, 1), nullptr),
                             CopyToHandle(Bytes(200'000, 2), nullptr)};
    KillInTurn([&](int version) {
        int err = 0;
        if (!mvAddStartMovraFile(path.c_str(), &err))
            return false;
        const bool isSet = mvSetMovraTag(tags[version].Get(), MV_TAG_OUTLINE, &err);
        return mvCloseMovraTag(1, &err) && isSet;
    });
}

} // namespace
} // namespace movra
