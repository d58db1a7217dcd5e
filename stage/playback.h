// Playing the topmost X-sheet on the Stage, a frame at each step of the sheet's rate.
#pragma once

#include "ui/step_timer.h"

namespace movra {

/// Starts, unless it plays already; Play and Stop swap on the Stage and the Z-view.
void cmStagePlay(StepTimer& playback);

/// Stops, if it plays, and shows the Stage whole again.
void cmStageStop(StepTimer& playback);

/// One step: the next frame, or the first after the last. False, to stop, when Esc has been
/// pressed or no sheet is left to play.
bool cmStagePlayTick();

} // namespace movra
