/*
 * Keeps one level of undo by holding two whole copies of a sheet beside the live one. Previous is
 * the state that an undo leads to, and Mirror is the sheet as of the last snapshot, so an edit
 * need not announce itself beforehand. It must end with cmChangeUndoBuffer, though, which turns
 * Mirror into Previous and copies the sheet anew. IsUndoAvailable is true only while Undo holds
 * copies, and cmUndo relies on that.
 */
#include "core/edit/undo.h"

#include "core/messages/pending_error.h"
#include "utility/image/image.h"

namespace movra {
namespace {

constexpr const char* kSnapshotFailure = "cmChangeUndoBuffer cmCreateSameScoreData failure :";

bool GiveUpEditing(ScoreWndInfo& sheet, const char* diagnostic)
{
    sheet.Undo.reset();
    sheet.IsUndoAvailable = false;
    sheet.IsEditable = false;
    cmSetErrorID(Message::NoMemoryForUndo,
                 {.Diagnostic = diagnostic, .Code = MVERR_OUT_OF_MEMORY, .Force = true});
    return false;
}

bool TakeCopy(UndoCopy& copy, const ScoreWndInfo& sheet)
{
    // If the score cannot be copied, the new view and flag are left beside the old score, so a
    // caller must drop the copies on false.
    copy.View = sheet.View;
    copy.IsModified = sheet.IsModified;
    return cmCreateSameScoreData(copy.Score, sheet.Score);
}

// Carries what is not undone over from the state that is left. The name is exchanged because that
// needs no memory, and the next undo hands it back.
void CarryOver(ScoreData& restored, ScoreData& left)
{
    ScoreHeader& header = restored.Header;
    header.Name.swap(left.Header.Name);
    // The restored sheet may be shorter: a CurrentFrame of 40 becomes 23 when 24 frames are left.
    // Of these four, only CurrentColumn may equal its count.
    header.CurrentFrame = std::min(left.Header.CurrentFrame, header.FrameCount - 1);
    header.CurrentColumn = std::min(left.Header.CurrentColumn, header.LayerCount);
    header.CurrentTap = std::min(left.Header.CurrentTap, header.TapCount - 1);
    header.CurrentCelBank = std::min(left.Header.CurrentCelBank, header.CelBankCount - 1);
    // cmCreateSameScoreData leaves a copy's Composite alone, so the one in restored may be out of
    // date.
    restored.Composite = left.Composite;
    restored.Sound.IsColumnShown = left.Sound.IsColumnShown;
}

// Gives the sheet a blank rendering image if its camera is about to have another size.
bool FitRenderImage(ScoreWndInfo& sheet, const ScoreSettings& next)
{
    const ScoreSettings& present = sheet.Score.Header;
    if (next.CameraWidth == present.CameraWidth && next.CameraHeight == present.CameraHeight)
        return true;
    return RetryWithMoreMemory([&] {
        OwnedHandle image(mvImageCreate(next.CameraWidth, next.CameraHeight, 32, nullptr));
        if (!image)
            throw std::bad_alloc();
        sheet.RenderImage = std::move(image);
        sheet.RenderScroll = {0, 0};
    });
}

} // namespace

bool cmCreateSameScoreData(ScoreData& destination, const ScoreData& source)
{
    return RetryWithMoreMemory([&] {
        // Everything that needs memory is done on a local copy, so destination is untouched if the
        // copying fails.
        ScoreData copy = source;
        copy.Composite = destination.Composite;
        destination = std::move(copy);
    });
}

bool cmCreateUndoBuffers(ScoreWindow& window)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    UndoCopies& copies = sheet.Undo.emplace();
    if (!TakeCopy(copies.Previous, sheet) || !TakeCopy(copies.Mirror, sheet))
        return GiveUpEditing(sheet, kSnapshotFailure);
    sheet.IsModified = copies.Previous.IsModified = copies.Mirror.IsModified = false;
    sheet.IsUndoAvailable = false;
    return true;
}

bool cmResetUndoBuffer(ScoreWindow& window)
{
    return cmCreateUndoBuffers(window);
}

bool cmChangeUndoBuffer(ScoreWindow& window)
{
    // The edit has been made, so it must be offered for saving even if the snapshot fails.
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    sheet.IsModified = true;
    if (!sheet.Undo)
        return true;

    // Mirror still holds the state before this edit. The swap makes it Previous, and the older
    // state is then overwritten.
    std::swap(sheet.Undo->Previous, sheet.Undo->Mirror);
    if (!TakeCopy(sheet.Undo->Mirror, sheet))
        return GiveUpEditing(sheet, kSnapshotFailure);
    sheet.IsUndoAvailable = true;
    return true;
}

bool cmUndo(ScoreWindow& window)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    if (!sheet.IsUndoAvailable)
        return true;
    UndoCopy& previous = sheet.Undo->Previous;
    // This can fail, so it comes before anything is exchanged.
    if (!FitRenderImage(sheet, previous.Score.Header))
        return FailForWantOfMemory("cmRemakeScore mvImageCreate failure :");

    CarryOver(previous.Score, sheet.Score);
    std::swap(sheet.Score, previous.Score);
    std::swap(sheet.View, previous.View);
    std::swap(sheet.IsModified, previous.IsModified);
    // GiveUpEditing destroys what previous refers to, so that must not be used from here on. The
    // refresh is due even without copies, as the sheet has already changed.
    const bool hasCopies = TakeCopy(sheet.Undo->Mirror, sheet) ||
                           GiveUpEditing(sheet, "cmUndo cmCreateSameScoreData failure :");
    return window.RefreshAll() && hasCopies;
}

void cmSetScoreModified(ScoreWindow& window)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    sheet.IsModified = true;
    if (sheet.Undo)
        sheet.Undo->Previous.IsModified = std::exchange(sheet.Undo->Mirror.IsModified, true);
}

void cmSetScoreSaved(ScoreWindow& window)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    sheet.IsModified = false;
    if (sheet.Undo) {
        sheet.Undo->Mirror.IsModified = false;
        // An undo after saving thus shows the sheet as modified, and a second one, through the
        // swapped flags, as unmodified again.
        sheet.Undo->Previous.IsModified = true;
    }
}

} // namespace movra
