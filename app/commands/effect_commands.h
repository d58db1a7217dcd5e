// Effects > Delete and Setup, on the current effect of the topmost X-sheet's current column.
#pragma once

namespace movra {

class FrameWnd;

/// Asks first; false with the pending error when the deletion failed.
bool cmDeleteEffectColumn(FrameWnd& frame);

/// Runs the effect plug-in's own dialog. A cancel is no failure.
bool cmSetupEffectColumn();

} // namespace movra
