// What the controls of the X-sheet's header do to the sheet, once a choice is made. An edit of
// links and switches ends with the undo snapshot; what only changes the view takes none.
#pragma once

#include "core/edit/score_window.h"
#include "ui/command.h"

namespace movra {

/// The same parameter in the other kind of main column: a layer's numbers for the camera's and
/// back; None for one that has no twin.
ParameterID cmTwinParameter(ParameterID id);

/// Has a main column show a parameter. With the input panel shown, the camera and every layer show
/// it too, each in its own numbering.
void SetShownParameter(ScoreWindow& window, const ScoreColumn& main, ParameterID id);

/// The parameter that a letter key chooses for the current column; None where it chooses none.
ParameterID HotkeyParameter(const ScoreData& score, Command command);

/// The letter keys that choose the shown parameter of the current column.
void cmParameterHotkey(ScoreWindow& window, Command command);

/// Switches a layer, or an effect of the camera or of a visible layer, on or off.
bool ToggleEnabled(ScoreWindow& window, const ScoreColumn& column);

enum class Fold { Lower, Upper, Effects };

/// Shows or hides a main column's Lower or Upper track or its effects; a selection in what goes
/// moves to the main column.
void ToggleFold(ScoreWindow& window, const ScoreColumn& main, Fold fold);

/// Links a track, or an effect that takes a mask, to a CelBank or to none.
bool SetColumnCelBank(ScoreWindow& window, const ScoreColumn& column, int celBank);

/// Hangs the camera or a layer on a pegbar.
bool SetColumnTap(ScoreWindow& window, const ScoreColumn& main, int tap);

void SetShownVariable(ScoreWindow& window, const ScoreColumn& effect, int variable);

/// Where an effect column lands when it is dropped after `target`: nowhere for a drop beside
/// itself.
std::optional<ScoreColumn> EffectDropPlace(const ScoreColumn& effect, const ScoreColumn& target);

/// Moves an effect after a column. The selection goes with it. A failure changes nothing.
bool MoveEffect(ScoreWindow& window, const ScoreColumn& effect, const ScoreColumn& target);

/// Puts a copy of an effect, with all its values, after a column.
bool CopyEffect(ScoreWindow& window, const ScoreColumn& effect, const ScoreColumn& target);

/// Deletes an effect column once the user agrees.
bool DeleteEffectColumn(ScoreWindow& window, const ScoreColumn& effect);

} // namespace movra
