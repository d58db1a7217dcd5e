/*
 * Checks how SystemFile replaces, opens, creates and reads files, on real files in a temporary
 * folder. A replacement is written beside its target under a name that starts with ".movra-", and
 * takes the target's place only on Commit. The tests interrupt that path at different points, by
 * abandoning it, by a full disk and by killing the process, and look at both the target and the
 * names left in the folder. The last test checks the figures for memory.
 */
#include "platform/system_file.h"

#include "platform/error_code.h"
#include "platform/memory_status.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movra {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing::StartsWith;

struct Replacement : testing::Test {
    Replacement() { WriteText(path, "old"); }

    // Runs a whole replacement. The result of Write is dropped on purpose: Commit has to refuse
    // after a failed write, and err has to keep the reason.
    bool Replace(const std::string& target, std::string_view text)
    {
        auto file = SystemFile::BeginReplacement(target, err);
        if (file)
            file->Write(text.data(), text.size(), err);
        return file && file->Commit(err);
    }

    TempFolder folder;
    std::string path = folder / "sheet";
    int err = 0;
};

TEST_F(Replacement, ShowsOnlyOnceCommitted)
{
    {
        // Stays open while a second replacement of the same file is committed, and is dropped at
        // the end of the block without a Commit. Neither its text nor its temporary file may
        // remain.
        auto abandoned = SystemFile::BeginReplacement(path, err);
        ASSERT_TRUE(abandoned && abandoned->Write("lost", 4, err));
        EXPECT_EQ(ReadText(path), "old");
        ASSERT_TRUE(Replace(path, "new"));
    }
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_THAT(folder.Names(), ElementsAre("sheet"));
}

TEST_F(Replacement, GoesThroughALinkAndKeepsPermissions)
{
    fs::permissions(path, fs::perms(0640));
    // The link's target is relative, so it has to be resolved from the link's folder. Renaming
    // onto the link itself would put a plain file in its place and leave the sheet old.
    fs::create_symlink("sheet", folder / "link");
    ASSERT_TRUE(Replace(folder / "link", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

TEST_F(Replacement, IsNotCommittedAfterAFailedWrite)
{
    {
        const FullDisk full(2);
        EXPECT_FALSE(Replace(path, "too long"));
    }
    EXPECT_EQ(err, MVERR_DISK_FULL);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_THAT(folder.Names(), ElementsAre("sheet"));
}

TEST_F(Replacement, LeavesTheOldFileWhenTheProcessIsKilled)
{
    // SIGKILL cannot be caught, so no destructor runs and the temporary file stays behind.
    // EXPECT_EXIT runs this in a child process, which leaves the test itself alive.
    const auto dieWhileWriting = [&](const std::string& target) {
        auto file = SystemFile::BeginReplacement(target, err);
        file->Write("half", 4, err);
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(dieWhileWriting(path), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadText(path), "old");
    const std::vector<std::string> leftOver = folder.Names();
    ASSERT_THAT(leftOver, ElementsAre(StartsWith(".movra-"), "sheet"));
    WriteText(folder / "other", "old");
    EXPECT_EXIT(dieWhileWriting(folder / "other"), testing::KilledBySignal(SIGKILL), "");
    // Two files, and one leftover for each.
    ASSERT_EQ(folder.Names().size(), 4U);

    // A later save of the same file clears away what the killed writer left, but not while
    // somebody holds its lock, nor what is left of another file or is still being written.
    const int holder = open((folder / leftOver[0]).c_str(), O_RDONLY);
    // Stands in for a writer still at work: the lock keeps the leftover in place through the next
    // save.
    ASSERT_TRUE(holder >= 0 && flock(holder, LOCK_EX) == 0);
    ASSERT_TRUE(Replace(path, "new"));
    EXPECT_EQ(folder.Names().size(), 4U);
    // Closing the only descriptor gives up the lock, so the next replacement may clear the
    // leftover.
    close(holder);
    auto unfinished = SystemFile::BeginReplacement(path, err);
    ASSERT_TRUE(unfinished);
    // Still four names: the old leftover of this sheet is gone, and the temporary file of the
    // unfinished replacement has come.
    EXPECT_EQ(folder.Names().size(), 4U);
    EXPECT_THAT(folder.Names(), Not(Contains(leftOver[0])));
    // A full save runs while the other is unfinished and must not clear its file away. The one
    // committed last wins, so the sheet ends as "last".
    ASSERT_TRUE(Replace(path, "newer") && unfinished->Write("last", 4, err) &&
                unfinished->Commit(err));
    EXPECT_EQ(ReadText(path), "last");
    EXPECT_THAT(folder.Names(), ElementsAre(StartsWith(".movra-"), "other", "sheet"));
}

// A rename needs write permission for the folder only, so a read-only file or a pipe would be
// replaced without a check of the target itself.
TEST_F(Replacement, RefusesWhatMustNotBeReplaced)
{
    MakeReadOnly(path);
    mkfifo((folder / "pipe").c_str(), 0600);
    const std::pair<std::string, int> cases[] = {{path, MVERR_ACCESS_DENIED},
                                                 {folder / "pipe", MVERR_ACCESS_DENIED},
                                                 {folder / "", MVERR_ACCESS_DENIED},
                                                 {folder / "" + "no/sheet", MVERR_PATH_NOT_FOUND}};
    for (const auto& [target, code] : cases) {
        EXPECT_FALSE(Replace(target, "new")) << target;
        EXPECT_EQ(err, code) << target;
    }
    EXPECT_EQ(ReadText(path), "old");
}

TEST(SystemFile, TellsWhyItCannotOpenOrRead)
{
    const TempFolder folder;
    // Opening a pipe to read normally waits for a writer, so without the refusal this test could
    // hang.
    mkfifo((folder / "pipe").c_str(), 0600);
    const std::pair<std::string, int> cases[] = {{"missing", MVERR_FILE_NOT_FOUND},
                                                 {"missing/file", MVERR_PATH_NOT_FOUND},
                                                 {"pipe", MVERR_ACCESS_DENIED},
                                                 {std::string(300, 'x'), MVERR_NAME_TOO_LONG}};
    int err = 0;
    for (const auto& [name, code] : cases) {
        EXPECT_FALSE(SystemFile::OpenToRead(folder / "" + name, err)) << name;
        EXPECT_EQ(err, code) << name;
    }

    WriteText(folder / "short", "abc");
    EXPECT_FALSE(SystemFile::CreateNew(folder / "short", err));
    EXPECT_EQ(err, MVERR_ALREADY_EXISTS);
    // One byte more than the file holds: a read that cannot fill the buffer fails as a whole.
    char buffer[4];
    EXPECT_FALSE(SystemFile::OpenToRead(folder / "short", err)->Read(buffer, 4, err));
    EXPECT_EQ(err, MVERR_END_OF_FILE);
}

TEST(MemoryStatus, IsPlausible)
{
    const auto status = GetMemoryStatus();
    ASSERT_TRUE(status);
    // At least 16 MiB, which is 16777216 bytes.
    EXPECT_GT(status->Available, 16U << 20);
    EXPECT_LT(status->Available, status->Total);
}

} // namespace
} // namespace movra
