/*
 * Makes allocations fail one after another and checks that each command then leaves the sheet in a
 * state that can be explained to the user. Editing and undoing have two such outcomes: nothing was
 * done, or the change stands but its undo snapshot is lost and editing is switched off. Because a
 * failure can leave the sheet changed, the checks restore it before the next attempt.
 */
#include "core/edit/clipboard.h"
#include "core/file/score_file.h"
#include "core/inbetween/engine.h"
#include "tests/core/fixture.h"
#include "tests/support/allocations.h"
#include "utility/image/image.h"

namespace movra {
namespace {

struct LowMemory : CoreTest {
    // The snapshot comes last, so that it already holds the cels and the effect.
    LowMemory()
    {
        Expose(LayerColumn(0), {1, 2, 3});
        AddEffect(score, LayerColumn(0), kGlow);
        Select(LayerColumn(0), 0, 1);
        cmCreateUndoBuffers(window);
    }

    void FailInTurn(const std::function<bool()>& command, const std::function<void()>& afterFailure)
    {
        // The check reads the pending error before it is cleared; left pending, it would hide the
        // one from the next failure. At least one failure is required, or the checks would never
        // have run.
        EXPECT_GT(movra::FailInTurn(command,
                                    [&] {
                                        afterFailure();
                                        cmClearErrorID();
                                    }),
                  0);
    }

    /// Cuts the selection, which leaves the sheet as it was to be undone.
    void Cut(const ScoreData& before)
    {
        score = before;
        sheet.View = {};
        Select(LayerColumn(0), 0, 1);
        sheet.IsEditable = cmCreateUndoBuffers(window);
        ASSERT_TRUE(sheet.IsEditable && cmCopyColumn(window, CopyMode::Cut));
    }
};

TEST_F(LowMemory, AnEditIsEitherNotMadeOrKeptForSaving)
{
    const ScoreData before = score;
    int lostSnapshots = 0;
    FailInTurn([&] { return cmCopyColumn(window, CopyMode::Cut); },
               [&] {
                   // Memory ran out before the sheet was touched, so the command can simply be
                   // repeated.
                   if (cmGetErrorID() == Message::NoMemoryForCommand) {
                       EXPECT_TRUE(score == before && sheet.IsEditable && !sheet.IsModified);
                       return;
                   }
                   // The cut itself is done, frames 0 and 1 being empty. It stays and counts as
                   // modified so that it can be saved, but nothing more may be edited without a
                   // snapshot.
                   ++lostSnapshots;
                   EXPECT_EQ(cmGetErrorID(), Message::NoMemoryForUndo);
                   EXPECT_THAT(Cels(LayerColumn(0), 3), testing::ElementsAre(0, 0, 3));
                   EXPECT_TRUE(sheet.IsModified && !sheet.IsEditable && !sheet.IsUndoAvailable);
                   score = before;
                   sheet.IsEditable = cmCreateUndoBuffers(window);
               });
    EXPECT_GT(lostSnapshots, 0);

    // The last attempt above succeeded, so there is a cut to undo. With no memory at all the undo
    // returns false, yet the sheet is back. The limit is lifted before the checks, which may
    // allocate.
    FailAllocationsAfter(0);
    const bool succeeded = cmUndo(window);
    FailAllocationsAfter(-1);
    EXPECT_TRUE(!succeeded && score == before && cmGetErrorID() == Message::NoMemoryForUndo);
}

TEST_F(LowMemory, AnUndoIsEitherNotMadeOrMadeWithoutFurtherEditing)
{
    const ScoreData before = score;
    sheet.RenderImage = OwnedHandle(mvImageCreate(before.Header.CameraWidth, 1, 32, nullptr));
    // Undoing a change of the camera's size makes a new rendering image as well.
    const auto resize = [&](const ScoreData& start) {
        score = start;
        sheet.IsEditable = cmCreateUndoBuffers(window);
        ASSERT_TRUE(sheet.IsEditable);
        score.Header.CameraWidth += 8;
        ASSERT_TRUE(cmChangeUndoBuffer(window));
    };
    const std::function<void(const ScoreData&)> cut = [&](const ScoreData& start) { Cut(start); };
    for (const auto& edit : {cut, std::function<void(const ScoreData&)>(resize)}) {
        edit(before);
        // A refused undo must leave exactly this state.
        const ScoreData after = score;
        FailInTurn([&] { return cmUndo(window); },
                   [&] {
                       if (cmGetErrorID() == Message::NoMemoryForCommand) {
                           EXPECT_TRUE(score == after && sheet.IsEditable && sheet.IsUndoAvailable);
                           return;
                       }
                       EXPECT_EQ(cmGetErrorID(), Message::NoMemoryForUndo);
                       EXPECT_TRUE(score == before && !sheet.IsEditable && !sheet.IsUndoAvailable);
                       // This time the undo went through, so the edit has to be made again for the
                       // next attempt to have something to undo.
                       edit(before);
                   });
        EXPECT_EQ(score, before);
        EXPECT_EQ(mvImageGetWidthDirect(sheet.RenderImage.Get()), before.Header.CameraWidth);
    }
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
                   // One name in the folder means that no half-written file stays beside the old
                   // one.
                   EXPECT_TRUE(ReadText(path) == "old" && folder.Names().size() == 1);
               });
    const Feedback silent;
    // The last save succeeded, so this reads a whole sheet and not the text "old".
    FailInTurn([&] { return cmReadScoreFile(path, nullptr, OpenMode::Batch).has_value(); },
               [&] { EXPECT_EQ(cmGetErrorID(), Message::CannotOpenScore); });
}

TEST_F(LowMemory, CachedCelsAreFreedUntilThereIsEnough)
{
    int freed = 0;
    // Stands in for a cache that gives up cels: the first two calls leave memory short and the
    // third ends the shortage. Returning true asks for another attempt. In the other tests Purge
    // is empty, PurgeCelCache returns false and the failure is reported.
    host.Purge = [&] {
        FailAllocationsAfter(++freed < 3 ? 0 : -1);
        return true;
    };
    FailAllocationsAfter(0);
    const bool succeeded = cmChangeUndoBuffer(window);
    EXPECT_TRUE(succeeded && freed == 3 && sheet.IsUndoAvailable);
}

} // namespace
} // namespace movra
