// The Sheet menu's Sound and Sheet Settings commands.
#pragma once

#include "core/score/header.h"
#include "ui/command.h"

namespace movra {

class ScoreWnd;

/// Sound Import to Sound Info. Play, Stop and Info do not fail.
bool cmSoundCommand(ScoreWnd& window, Command command);

/// General Settings, Sheet Info, Memo and In-Point Setup.
bool cmScoreSettingCommand(ScoreWnd& window, Command command);

/// Asks for the sheet's settings, and remakes it with them.
bool cmScoreSettingGeneral(ScoreWnd& window);

/// Gives the sheet other settings, making its tracks as long and as many as they say. A failure
/// changes nothing.
bool cmRemakeScore(ScoreWnd& window, const ScoreSettings& settings);

/// Shows or hides the sound column, and widens or narrows the window by as much.
void cmShowSoundColumn(ScoreWnd& window, bool shown);

/// Shows the sheet's memo; `readOnly` when a sheet that has one is opened.
bool cmScoreMemo(ScoreWnd& window, bool readOnly);

} // namespace movra
