/*
 * Inserts, deletes and renames frames, layers, pegbars and CelBanks at the sheet's current place.
 * Limits, positions and counts are worked out from the window's score, and a callback then makes
 * the change on a draft. Inserting anything, and deleting a layer, pegbar or CelBank, goes through
 * Restructure, while renaming uses EditScore. Where a limit is reached or the user declines, the
 * command returns true with nothing changed, so the caller has no error to show.
 */
#include "xsheet/commands/structure_commands.h"

#include "core/messages/pending_error.h"
#include "core/score/effects.h"
#include "core/score/structure.h"
#include "utility/feedback.h"
#include "xsheet/commands/edit_closing.h"

#include <algorithm>

namespace movra {
namespace {

const ScoreHeader& HeaderOf(const ScoreWindow& window)
{
    return cmGetScoreWndInfo(window).Score.Header;
}

enum class Selection { Stays, Resets };

// A change of shape. One of frames or layers puts the selection back on the camera's first frame,
// since it may name what moved.
template <class Change>
bool Restructure(ScoreWindow& window, const char* diagnostic, Change change,
                 Selection selection = Selection::Stays)
{
    mvTimeCursor();
    // When the change fails, the selection stays and the edit is not closed.
    if (!ChangeScore(cmGetScoreWndInfo(window).Score, diagnostic, change))
        return false;
    // Done before FinishEdit, so that the edit closes with a selection that fits the new shape. If
    // the last of five layers was deleted, a selection in column 5 would name nothing.
    if (selection == Selection::Resets)
        window.SetSelection({});
    return FinishEdit(window, EditScope::Structure);
}

// Leaves the pending error and returns false, so it can stand after `||` in a callback. Any false
// from InsertFrames or DeleteFrames is thus reported as a plug-in that was not found.
bool FailForMissingPlugIn()
{
    cmSetErrorID(Message::PlugInNotFound,
                 {.Diagnostic = "ChangeFrames FindEffectPlugIn failure :"});
    return false;
}

// Asks whether to go on, for one link to what is deleted.
bool AgreesToDelete(Message question, std::string_view deleted, std::string_view user)
{
    cmSetErrorID(question, {.Text1 = deleted, .Text2 = user, .Force = true});
    // Any answer other than Yes counts as a refusal.
    return cmShowErrorMessage(Host().GetFrameWindow()) == Answer::Yes;
}

// Asks once for the camera and once for each layer on the pegbar, and stops at the first refusal.
// With the camera and three layers on it, that is up to four questions. Nothing has been deleted
// while they are asked.
bool AgreesToDeleteTap(const ScoreData& score, int tap)
{
    const std::string& name = score.Taps[tap].Name;
    if (score.Camera.Tap == tap &&
        !AgreesToDelete(Message::AskDeleteLinkedTap, name, score.Camera.Name))
        return false;
    return std::ranges::all_of(score.Layers, [&](const LayerRecord& layer) {
        return layer.Tap != tap || AgreesToDelete(Message::AskDeleteLinkedTap, name, layer.Name);
    });
}

// A list in which no effect uses the CelBank as its mask agrees without a question.
bool AgreesForMasks(const EffectList& effects, int celBank, std::string_view name,
                    std::string_view owner)
{
    return std::ranges::all_of(effects.Records, [&](const EffectLayerRecord& effect) {
        return effect.MaskCelBank != celBank ||
               AgreesToDelete(Message::AskDeleteMaskCelBank, name, owner);
    });
}

bool AgreesToDeleteCelBank(const ScoreData& score, int celBank)
{
    const std::string& name = score.CelBanks[celBank].Name;
    if (!AgreesForMasks(score.Camera.Effects, celBank, name, score.Camera.Name))
        return false;
    for (const LayerRecord& layer : score.Layers) {
        // Each track has a question of its own, so a layer that uses the CelBank on two tracks is
        // asked about twice.
        const std::pair<int, Message> tracks[] = {
            {layer.CelBank, Message::AskDeleteLinkedCelBank},
            {layer.Lower.CelBank, Message::AskDeleteLowerCelBank},
            {layer.Upper.CelBank, Message::AskDeleteUpperCelBank}};
        for (const auto& [link, question] : tracks) {
            if (link == celBank && !AgreesToDelete(question, name, layer.Name))
                return false;
        }
        if (!AgreesForMasks(layer.Effects, celBank, name, layer.Name))
            return false;
    }
    return true;
}

} // namespace

bool cmInsertFrame(ScoreWindow& window, const FrameInsertInfo& info)
{
    const ScoreHeader& header = HeaderOf(window);
    if (header.FrameCount >= kMaxFrames)
        return true;
    // At current frame 4 the new frames start at 4 with Before, otherwise at 5. The number is
    // fixed before the change, as `header` refers to the window's own score.
    const int position = header.CurrentFrame + (info.Before ? 0 : 1);
    // With room for 3 more frames a Count of 10 inserts 3, and a Count of 0 inserts 1. The return
    // above keeps the upper bound at 1 or more, which std::clamp needs.
    const int count = std::clamp(info.Count, 1, kMaxFrames - header.FrameCount);
    return Restructure(
        window, "cmInsertFrame failure :",
        [&](ScoreData& draft) {
            return InsertFrames(draft, position, count) || FailForMissingPlugIn();
        },
        Selection::Resets);
}

bool cmDeleteFrame(ScoreWindow& window, const FrameDeleteInfo& info)
{
    const int first = HeaderOf(window).CurrentFrame;
    // The count is held between 1 and kMaxFrames, not to the frames that remain, so DeleteFrames
    // may be given one that reaches past the end.
    const int count = std::clamp(info.Count, 1, kMaxFrames);
    mvTimeCursor();
    return EditScore(window, EditScope::Values, "cmDeleteFrame failure :", [&](ScoreData& draft) {
        return DeleteFrames(draft, first, count) || FailForMissingPlugIn();
    });
}

bool cmInsertLayer(ScoreWindow& window, std::string_view name)
{
    const ScoreHeader& header = HeaderOf(window);
    if (header.LayerCount >= kMaxLayers)
        return true;
    // Used as a layer index, the column number lies one past the current layer: in column 2, which
    // is Layers[1], the new layer goes to index 2. On the camera it goes to index 0.
    const int position = header.CurrentColumn;
    return Restructure(
        window, "cmInsertLayer failure :",
        [&](ScoreData& draft) {
            InsertLayer(draft, position, name);
            return true;
        },
        Selection::Resets);
}

bool cmDeleteLayer(ScoreWindow& window)
{
    const ScoreHeader& header = HeaderOf(window);
    // The camera cannot be deleted, nor can the sheet's last layer.
    if (header.CurrentColumn == 0 || header.LayerCount <= 1)
        return true;
    const int layer = header.CurrentColumn - 1;
    return Restructure(
        window, "cmDeleteLayer failure :",
        [&](ScoreData& draft) {
            DeleteLayer(draft, layer);
            return true;
        },
        Selection::Resets);
}

// Column 0 names the camera. Any other column must belong to an existing layer, since the index is
// not checked.
bool cmRenameLayer(ScoreWindow& window, int column, std::string_view name)
{
    return EditScore(window, EditScope::Structure,
                     "cmRenameLayer failure :", [&](ScoreData& draft) {
                         (column == 0 ? draft.Camera.Name : draft.Layers[column - 1].Name) = name;
                         return true;
                     });
}

bool cmInsertTap(ScoreWindow& window, const TapInsertInfo& info)
{
    const ScoreHeader& header = HeaderOf(window);
    if (header.TapCount >= kMaxTaps)
        return true;
    const int position = header.CurrentTap + (info.Before ? 0 : 1);
    // The selection stays as it is: it names columns and frames, and a pegbar is neither.
    return Restructure(window, "cmInsertTap failure :", [&](ScoreData& draft) {
        InsertTap(draft, position, info.Name, info.Color);
        return true;
    });
}

bool cmDeleteTap(ScoreWindow& window)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const int tap = score.Header.CurrentTap;
    // The count is tested first, so no question is asked about the last pegbar, which stays in any
    // case.
    if (score.Header.TapCount <= 1 || !AgreesToDeleteTap(score, tap))
        return true;
    return Restructure(window, "cmDeleteTap failure :", [&](ScoreData& draft) {
        DeleteTap(draft, tap);
        return true;
    });
}

// The index is used unchecked and must name an existing pegbar.
bool cmRenameTap(ScoreWindow& window, int tap, std::string_view name)
{
    return EditScore(window, EditScope::Structure, "cmRenameTap failure :", [&](ScoreData& draft) {
        draft.Taps[tap].Name = name;
        return true;
    });
}

bool cmInsertCelBankCommand(ScoreWindow& window, const CelBankInsertInfo& info)
{
    const ScoreHeader& header = HeaderOf(window);
    if (header.CelBankCount >= kMaxCelBanks)
        return true;
    const int position = header.CurrentCelBank + (info.Before ? 0 : 1);
    return Restructure(window, "cmInsertCelBank failure :", [&](ScoreData& draft) {
        cmInsertCelBank(draft, position, info.Name);
        return true;
    });
}

bool cmDeleteCelBank(ScoreWindow& window)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const int celBank = score.Header.CurrentCelBank;
    // As with pegbars, one CelBank has to remain, and the user must agree to each link before the
    // deletion starts.
    if (score.Header.CelBankCount <= 1 || !AgreesToDeleteCelBank(score, celBank))
        return true;
    return Restructure(window, "cmDeleteCelBank failure :", [&](ScoreData& draft) {
        DeleteCelBank(draft, celBank);
        return true;
    });
}

bool cmRenameCelBank(ScoreWindow& window, int celBank, std::string_view name)
{
    return EditScore(window, EditScope::Structure,
                     "cmRenameCelBank failure :", [&](ScoreData& draft) {
                         draft.CelBanks[celBank].Name = name;
                         return true;
                     });
}

} // namespace movra
