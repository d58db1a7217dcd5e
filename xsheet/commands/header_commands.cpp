/*
 * Changes the sheet's columns: which parameter, variable or sub-track is shown, what is enabled,
 * which CelBank or tap a column uses, and where its effects stand. Changes of view go through
 * ChangeView and leave no undo snapshot, while edits end with one, through FinishEdit or a direct
 * call. Functions that answer a bool return false for a failure only; having nothing to do counts
 * as success.
 */
#include "xsheet/commands/header_commands.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "render/effects/effect_list.h"
#include "xsheet/commands/edit_closing.h"

namespace movra {
namespace {

using enum ParameterID;

enum class Shown { Values, Columns };

// Changes what the sheet shows, with no snapshot; such a change never fails for want of memory
// that a copy of the few records would need. Only other columns change the sheet's shape.
template <class Change>
void ChangeView(ScoreWindow& window, Shown shown, Change change)
{
    // A failed change leaves nothing new to show, so the refresh is skipped.
    if (!ChangeScore(cmGetScoreWndInfo(window).Score,
                     "ChangeView failure :", [&](ScoreData& draft) {
                         change(draft);
                         return true;
                     }))
        return;
    if (shown == Shown::Columns)
        window.RefreshAll();
    else
        window.RefreshValues();
}

template <class Change>
bool ChangeLinks(ScoreWindow& window, Change change)
{
    return EditScore(window, EditScope::Structure,
                     "cmClickHeaderCell failure :", [&](ScoreData& draft) {
                         change(draft);
                         return true;
                     });
}

// The list belongs to the score passed in. Inside a change that must be the draft, or the edit
// would miss the copy that takes the sheet's place.
EffectList& EffectsOf(ScoreData& score, const ScoreColumn& column)
{
    return column.IsCamera() ? score.Camera.Effects : score.Layers[column.Layer].Effects;
}

} // namespace

// Camera and layer parameters are paired by number, 52 apart, so 3 gives 55 and 55 gives 3. The
// result depends on the enumerators keeping their numbers. The motion blur pair is matched by
// name, and an id without a partner gives None.
ParameterID cmTwinParameter(ParameterID id)
{
    const auto n = static_cast<int>(id);
    const auto twin = [](int other) { return static_cast<ParameterID>(other); };
    if (n >= 1 && n <= 8)
        return twin(n + 52);
    if (n >= 53 && n <= 60)
        return twin(n - 52);
    if (n >= 10 && n <= 16)
        return twin(n + 52);
    if (n >= 62 && n <= 68)
        return twin(n - 52);
    if (id == CameraMotionBlur)
        return LayerMotionBlur;
    if (id == LayerMotionBlur)
        return CameraMotionBlur;
    return None;
}

// The id fits the column it was chosen on, and its twin serves the other kind. While the input
// panel is shown, the camera and all layers switch together; a side for which there is no twin
// keeps what it shows. Otherwise only the chosen column changes.
void SetShownParameter(ScoreWindow& window, const ScoreColumn& main, ParameterID id)
{
    const bool together = cmGetScoreWndInfo(window).IsInputPanelShown;
    ChangeView(window, Shown::Values, [&](ScoreData& draft) {
        const ParameterID twin = cmTwinParameter(id);
        const ParameterID forCamera = main.IsCamera() ? id : twin;
        const ParameterID forLayers = main.IsCamera() ? twin : id;
        if (main.IsCamera() || (together && forCamera != None))
            draft.Camera.ShownParameter = forCamera;
        for (int layer = 0; layer < std::ssize(draft.Layers); ++layer) {
            if ((together && forLayers != None) || (layer == main.Layer && !main.IsCamera()))
                draft.Layers[layer].ShownParameter = forLayers;
        }
    });
}

ParameterID HotkeyParameter(const ScoreData& score, Command command)
{
    const bool camera = CurrentColumn(score).IsCamera();
    switch (command) {
    case Command::TransparencyHotkey:
        return camera ? None : LayerTransparency;
    case Command::MotionBlurHotkey:
        return camera ? CameraMotionBlur : LayerMotionBlur;
    case Command::CelHotkey:
        return camera ? None : Cel;
    default:
        break;
    }
    // The six position commands follow one another in the same order as the parameters from
    // TapPositionX on, so the distance from the first command picks the parameter. A layer gets
    // the twin of the camera's.
    const int offset = command - Command::PositionXHotkey;
    if (offset < 0 || offset > 5)
        return None;
    const auto tapId = static_cast<ParameterID>(static_cast<int>(TapPositionX) + offset);
    return camera ? tapId : cmTwinParameter(tapId);
}

void cmParameterHotkey(ScoreWindow& window, Command command)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    if (const ParameterID id = HotkeyParameter(score, command); id != None)
        SetShownParameter(window, CurrentColumn(score), id);
}

bool ToggleEnabled(ScoreWindow& window, const ScoreColumn& column)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    // An effect cannot be switched while its layer is hidden. Among the other columns only a
    // layer's main one has a switch; the camera and the sub-tracks do not.
    if (column.IsEffect() ? !column.IsCamera() && !score.Layers[column.Layer].IsVisible
                          : column.IsCamera() || column.Kind != TrackKind::Main)
        return true;
    return ChangeLinks(window, [&](ScoreData& draft) {
        if (column.IsEffect()) {
            EffectLayerRecord& effect = EffectsOf(draft, column).Records[column.Effect];
            effect.IsEnabled = !effect.IsEnabled;
        } else
            draft.Layers[column.Layer].IsVisible = !draft.Layers[column.Layer].IsVisible;
    });
}

void ToggleFold(ScoreWindow& window, const ScoreColumn& main, Fold fold)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const bool hasEffects = cmGetEffectList(score, main).Count() != 0;
    // The camera has no sub-tracks, and an empty effect list has nothing to unfold.
    if ((main.IsCamera() && fold != Fold::Effects) || (fold == Fold::Effects && !hasEffects))
        return;
    bool hides = false;
    TrackKind folded = TrackKind::Effect;
    ChangeView(window, Shown::Columns, [&](ScoreData& draft) {
        bool* shown = nullptr;
        if (fold == Fold::Effects) {
            shown = &EffectsOf(draft, main).IsShown;
        } else {
            SubTrack& track = fold == Fold::Lower ? draft.Layers[main.Layer].Lower
                                                  : draft.Layers[main.Layer].Upper;
            shown = &track.IsShown;
            folded = fold == Fold::Lower ? TrackKind::Lower : TrackKind::Upper;
        }
        *shown = !*shown;
        hides = !*shown;
    });
    const ScoreSelection& selection = cmGetScoreWndInfo(window).View.Selection;
    // A selection in the columns just folded away would stand on something no longer shown, so it
    // is cleared.
    if (hides && selection.Owner == main.Owner && selection.AnchorLayer == main.Layer &&
        selection.Kind == folded)
        window.cmClearScoreSelection();
}

bool SetColumnCelBank(ScoreWindow& window, const ScoreColumn& column, int celBank)
{
    return ChangeLinks(window, [&](ScoreData& draft) {
        // An effect keeps the CelBank of its mask in its own record, apart from the three that a
        // layer holds.
        if (column.IsEffect()) {
            EffectsOf(draft, column).Records[column.Effect].MaskCelBank = celBank;
            return;
        }
        LayerRecord& layer = draft.Layers[column.Layer];
        (column.Kind == TrackKind::Lower   ? layer.Lower.CelBank
         : column.Kind == TrackKind::Upper ? layer.Upper.CelBank
                                           : layer.CelBank) = celBank;
        // The CelBank window shows the current layer's own CelBank.
        if (CurrentColumn(draft) == LayerColumn(column.Layer) && column.Kind == TrackKind::Main)
            cmSyncCurrentCelBank(draft);
    });
}

bool SetColumnTap(ScoreWindow& window, const ScoreColumn& main, int tap)
{
    return ChangeLinks(window, [&](ScoreData& draft) {
        (main.IsCamera() ? draft.Camera.Tap : draft.Layers[main.Layer].Tap) = tap;
    });
}

void SetShownVariable(ScoreWindow& window, const ScoreColumn& effect, int variable)
{
    ChangeView(window, Shown::Values, [&](ScoreData& draft) {
        EffectsOf(draft, effect).Records[effect.Effect].ShownVariable = variable;
    });
}

// Answers where the effect will stand once it has been taken out, or nothing when it would not
// move. With effects 0 to 3, dropping 1 on 3 gives place 3, and dropping 3 on 0 gives place 1.
// Dropping 1 on itself or on 0 changes nothing.
std::optional<ScoreColumn> EffectDropPlace(const ScoreColumn& effect, const ScoreColumn& target)
{
    const bool sameOwner = target.Owner == effect.Owner && target.Layer == effect.Layer;
    const int after = target.IsEffect() ? target.Effect : kNone;
    if (sameOwner && (after == effect.Effect || after == effect.Effect - 1))
        return std::nullopt;
    // Taking the effect out first moves the later ones of its owner up.
    const int position = sameOwner && after > effect.Effect ? after : after + 1;
    return EffectColumn(target, position);
}

bool MoveEffect(ScoreWindow& window, const ScoreColumn& effect, const ScoreColumn& target)
{
    const std::optional<ScoreColumn> place = EffectDropPlace(effect, target);
    if (!place)
        return true;
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    // Read before the move, while the selection still counts by the old places.
    const bool carriesSelection = sheet.View.Selection.AnchorColumn() == effect;
    const auto move = [&](ScoreData& draft) {
        EffectList& from = EffectsOf(draft, effect);
        // The record leaves its list before the new place is used, because EffectDropPlace counts
        // with it gone. Both lists may be the same one.
        EffectLayerRecord record = std::move(from.Records[effect.Effect]);
        from.Records.erase(from.Records.begin() + effect.Effect);
        from.Current = std::min(from.Current, from.Count() - 1);
        // A list that has become empty is folded, as ToggleFold would refuse to fold it later.
        from.IsShown = from.IsShown && from.Count() != 0;
        EffectList& to = EffectsOf(draft, *place);
        to.Records.insert(to.Records.begin() + place->Effect, std::move(record));
        to.IsShown = true;
        to.Current = place->Effect;
        return true;
    };
    // ChangeScore is used without EditScore, because the selection has to be put right after the
    // change and before FinishEdit refreshes the views.
    if (!ChangeScore(sheet.Score, "cmClickEffectLayerName cmInsertEffect failure :", move))
        return false;
    ScoreSelection selection = sheet.View.Selection;
    if (carriesSelection) {
        selection = ScoreSelection::Of(*place, selection.AnchorFrame, selection.EndFrame);
    } else if (selection.Kind == TrackKind::Effect) {
        // Another effect of the same owner keeps to its record.
        const auto isOf = [&](const ScoreColumn& column) {
            return selection.Owner == column.Owner && selection.AnchorLayer == column.Layer;
        };
        // Removal is accounted for before insertion, in the order the lists changed. When effect 3
        // moves to place 1, a selected effect 2 becomes 3; when effect 0 moves to place 2, a
        // selected effect 1 becomes 0.
        if (isOf(effect) && selection.Effect > effect.Effect)
            --selection.Effect;
        if (isOf(*place) && selection.Effect >= place->Effect)
            ++selection.Effect;
    }
    window.SetSelection(selection);
    return FinishEdit(window, EditScope::Structure);
}

bool CopyEffect(ScoreWindow& window, const ScoreColumn& effect, const ScoreColumn& target)
{
    // A copy of the record, so it does not depend on the list that the insertion changes.
    const EffectLayerRecord record =
        cmGetEffectLayerRecord(cmGetScoreWndInfo(window).Score, effect);
    // Nothing is taken out here, so the place right after the target needs no correction, unlike
    // in EffectDropPlace.
    const int after = target.IsEffect() ? target.Effect : kNone;
    return cmInsertEffect(window, EffectColumn(target, after + 1), record) &&
           cmChangeUndoBuffer(window);
}

bool DeleteEffectColumn(ScoreWindow& window, const ScoreColumn& effect)
{
    const EffectLayerRecord record =
        cmGetEffectLayerRecord(cmGetScoreWndInfo(window).Score, effect);
    const std::optional<EffectPlugInInfo> plugIn = FindEffectPlugIn(record.PlugInId);
    // The name comes from the plug-in when it is found, and from the record otherwise. The text is
    // only a view, so both locals must live until the message has been shown.
    cmSetErrorID(Message::AskDeleteEffect,
                 {.Text1 = plugIn ? std::string_view(plugIn->Name) : record.Name, .Force = true});
    // Declining is not a failure, so the answer is true and the sheet stays as it is.
    if (cmShowErrorMessage(Host().GetFrameWindow()) != Answer::Yes)
        return true;
    return cmDeleteEffect(window, effect) && cmChangeUndoBuffer(window);
}

} // namespace movra
