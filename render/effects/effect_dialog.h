// Having an effect's plug-in run its dialog.
#pragma once

#include "core/score/columns.h"

namespace movra {

/// Runs the dialog at the sheet's current frame, with `preview` as the picture for the camera's
/// effects. The sheet changes only if the dialog is confirmed. A cancel answers false with no code,
/// and a failure leaves the pending error.
bool cmSettingEffect(ScoreData& score, const ScoreColumn& effect, MemHandle preview, int& err);

} // namespace movra
