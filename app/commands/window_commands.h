// The Window menu's toggles of the document windows that show the topmost X-sheet.
#pragma once

namespace movra {

class FrameWnd;

/// Each opens its window, or brings it to the front, or closes it if it is in front already, and
/// keeps the preference that says whether it is open. A failure leaves the pending error.
void cmToggleStageWindow(FrameWnd& frame);
void cmToggleZViewWindow(FrameWnd& frame);
void cmToggleCompositeWindow(FrameWnd& frame);

} // namespace movra
