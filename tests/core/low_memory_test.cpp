#include "core/edit/clipboard.h"
#include "core/file/score_file.h"
#include "core/inbetween/engine.h"
#include "tests/core/fixture.h"

#include <cstdlib>

namespace {

// How many allocations still succeed; with a negative number, all do.
thread_local int allocationsLeft = -1;

void* TryToAllocate(size_t size) noexcept
{
    if (allocationsLeft == 0)
        return nullptr;
    allocationsLeft -= allocationsLeft > 0;
    return std::malloc(size);
}

void* Allocate(size_t size)
{
    void* block = TryToAllocate(size);
    return block ? block : throw std::bad_alloc();
}

[[gnu::noinline]] void Release(void* block) noexcept
{
    std::free(block);
}

} // namespace

// clang-format off
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return TryToAllocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return TryToAllocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
// clang-format on

namespace movra {
namespace {

struct LowMemory : CoreTest {
    LowMemory()
    {
        Expose(LayerColumn(0), {1, 2, 3});
        AddEffect(score, LayerColumn(0), kGlow);
        Select(LayerColumn(0), 0, 1);
        cmCreateUndoBuffers(window);
    }

    // Lets memory run out at each allocation in turn, until the command gets through.
    void FailInTurn(const std::function<bool()>& command, const std::function<void()>& afterFailure)
    {
        for (int allowed = 0; !HasFailure(); ++allowed) {
            allocationsLeft = allowed;
            const bool succeeded = command();
            allocationsLeft = -1;
            if (succeeded) {
                EXPECT_GT(allowed, 0);
                return;
            }
            afterFailure();
            cmClearErrorID();
        }
    }
};

TEST_F(LowMemory, AnEditIsEitherNotMadeOrKeptForSaving)
{
    const ScoreData before = score;
    int lostSnapshots = 0;
    FailInTurn([&] { return cmCopyColumn(window, CopyMode::Cut); },
               [&] {
                   if (cmGetErrorID() == Message::NoMemoryForCommand) {
                       EXPECT_TRUE(score == before && sheet.IsEditable && !sheet.IsModified);
                       return;
                   }
                   ++lostSnapshots;
                   EXPECT_EQ(cmGetErrorID(), Message::NoMemoryForUndo);
                   EXPECT_THAT(Cels(LayerColumn(0), 3), testing::ElementsAre(0, 0, 3));
                   EXPECT_TRUE(sheet.IsModified && !sheet.IsEditable && !sheet.IsUndoAvailable);
                   score = before;
                   sheet.IsEditable = cmCreateUndoBuffers(window);
               });
    EXPECT_GT(lostSnapshots, 0);

    allocationsLeft = 0;
    const bool succeeded = cmUndo(window);
    allocationsLeft = -1;
    EXPECT_TRUE(!succeeded && score == before && cmGetErrorID() == Message::NoMemoryForUndo);
}

TEST_F(LowMemory, InbetweeningReportsIt)
{
    const ScoreData before = score;
    FailInTurn(
        [&] {
            return cmInbetweenSelection(score, {}, 1, 5, ParameterID::TapCenterX,
                                        KeyFlag::Continuous);
        },
        [&] { EXPECT_TRUE(score == before && cmGetErrorID() == Message::NoMemoryForCommand); });
}

TEST_F(LowMemory, SavingAndOpeningReportIt)
{
    const std::string path = folder / "shot.tsf";
    WriteText(path, "old");
    FailInTurn([&] { return cmWriteScoreFile(score, path, {}); },
               [&] {
                   EXPECT_EQ(cmGetErrorID(), Message::CannotSaveScore);
                   EXPECT_TRUE(ReadText(path) == "old" && folder.Names().size() == 1);
               });
    const Feedback silent;
    FailInTurn([&] { return cmReadScoreFile(path, nullptr, OpenMode::Batch).has_value(); },
               [&] { EXPECT_EQ(cmGetErrorID(), Message::CannotOpenScore); });
}

TEST_F(LowMemory, CachedCelsAreFreedUntilThereIsEnough)
{
    int freed = 0;
    host.Purge = [&] {
        allocationsLeft = ++freed < 3 ? 0 : -1;
        return true;
    };
    allocationsLeft = 0;
    const bool succeeded = cmChangeUndoBuffer(window);
    EXPECT_TRUE(succeeded && freed == 3 && sheet.IsUndoAvailable);
}

} // namespace
} // namespace movra
