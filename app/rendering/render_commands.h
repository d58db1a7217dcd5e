// The commands of the Render menu, and Save Image.
#pragma once

#include "ui/command.h"

namespace movra {

class FrameWnd;

/// Carries out one of them; a failure leaves the pending error.
void cmRenderCommand(FrameWnd& frame, Command command);

/// Composites the topmost sheet's current frame into its rendering image, and shows it tile by
/// tile in the Rendering window, if there is one. A cancel is no failure.
bool cmRenderCurrentFrame(FrameWnd& frame);

/// Runs the Rendering Settings dialog on the topmost sheet. A cancel is no failure.
bool cmRenderSetting(bool& isCancelled);

/// Writes the rendering image through a file plug-in that writes still images.
bool SaveRenderedImage();

/// Puts the rendering image on the clipboard.
bool CaptureToClipboard();

/// Records the rendering image on the disk recorder, at a time code that it asks for. The
/// recorder is refused, with a beep, while an export records on it.
bool SendRenderedImageToDDR();

} // namespace movra
