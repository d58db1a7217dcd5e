/*
 * Edits the effect list of a camera or layer as a whole. Adding builds a record filled with the
 * plug-in's defaults and hands it to the insertion, with the index just past the last effect.
 * Insertion and deletion share one helper that changes the score, and only after it succeeds do
 * they correct the selection, whose index would otherwise point at a neighbour, and refresh the
 * window.
 */
#include "render/effects/effect_list.h"

#include "core/edit/change.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"

namespace movra {
namespace {

std::optional<EffectLayerRecord> NewEffect(uint32_t plugInId, int frameCount)
{
    const auto plugIn = FindEffectPlugIn(plugInId);
    if (!plugIn)
        return std::nullopt;
    EffectLayerRecord record = BlankEffectLayer(*plugIn, frameCount);
    if (!record.FixedParams.empty()) {
        // A failed allocation throws instead of answering nothing, since cmAddEffect reads an
        // empty answer as a plug-in that was not found.
        const OwnedHandle defaults(mvAlloc(record.FixedParams.size(), nullptr));
        if (!defaults)
            throw std::bad_alloc();
        mvEffectPlugInInitFixedParam(plugInId, defaults.Get(), nullptr);
        std::ranges::copy(LockedHandle(defaults.Get()).Data(), record.FixedParams.begin());
    }
    cmResetEffectValues(0, frameCount - 1, record);
    return record;
}

template <class Change>
bool ChangeEffects(ScoreWndInfo& sheet, const ScoreColumn& owner, const char* diagnostic,
                   Change change)
{
    // The change works on a list held outside the score, so one that throws halfway never reaches
    // cmSetEffectList.
    return ChangeScore(sheet.Score, diagnostic, [&](ScoreData& score) {
        EffectList effects = cmGetEffectList(score, owner);
        change(effects);
        cmSetEffectList(score, owner, std::move(effects));
        return true;
    });
}

// Whether the selection is in one of the effects of a column's owner.
bool IsAmongEffects(const ScoreSelection& selection, const ScoreColumn& column)
{
    return selection.AnchorColumn() == EffectColumn(column, selection.Effect);
}

} // namespace

bool cmAddEffect(ScoreWindow& window, uint32_t plugInId)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreColumn owner = CurrentColumn(score);
    std::optional<EffectLayerRecord> record;
    int count = 0;
    const auto make = [&] {
        record = NewEffect(plugInId, score.Header.FrameCount);
        count = cmGetEffectList(score, owner).Count();
    };
    if (!RetryWithMoreMemory(make))
        return FailForWantOfMemory("cmInsertEffect failure :");
    // Memory failures have already returned, so an empty record here means that the plug-in was
    // not found.
    if (!record)
        cmSetErrorID(Message::NoEffectPlugIns);
    return record && cmInsertEffect(window, EffectColumn(owner, count), *record);
}

bool cmInsertEffect(ScoreWindow& window, const ScoreColumn& at, const EffectLayerRecord& record)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const auto insert = [&](EffectList& effects) {
        if (effects.Count() == 0)
            effects.Current = 0;
        // The index must lie from 0 to the count; the count itself appends.
        effects.Records.insert(effects.Records.begin() + at.Effect, record);
        effects.IsShown = true;
    };
    if (!ChangeEffects(sheet, at, "cmInsertEffect failure :", insert))
        return false;

    ScoreSelection& selection = sheet.View.Selection;
    // The effect at the insertion point moves up too: with effect 2 selected, an insertion at 2
    // makes the selection 3.
    if (IsAmongEffects(selection, at) && selection.Effect >= at.Effect)
        ++selection.Effect;
    window.RefreshAll();
    return true;
}

bool cmDeleteEffect(ScoreWindow& window, const ScoreColumn& effect)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const auto remove = [&](EffectList& effects) {
        effects.Records.erase(effects.Records.begin() + effect.Effect);
        // Current stays within the list: of three effects with Current 2, deleting any one gives
        // 1. With Current 1, deleting 1 keeps 1, which is now the effect that followed.
        if (effects.Count() == 0)
            effects = {};
        else if (effects.Current > effect.Effect || effects.Current == effects.Count())
            --effects.Current;
    };
    if (!ChangeEffects(sheet, effect, "cmDeleteEffect failure :", remove))
        return false;

    ScoreSelection& selection = sheet.View.Selection;
    // Only the column changes here; the selected frames are kept.
    if (selection.AnchorColumn() == effect)
        selection = ScoreSelection::Of({effect.Owner, effect.Layer}, selection.AnchorFrame,
                                       selection.EndFrame);
    else if (IsAmongEffects(selection, effect) && selection.Effect > effect.Effect)
        --selection.Effect;
    window.RefreshAll();
    return true;
}

} // namespace movra
