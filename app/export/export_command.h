// File > Export and File > Batch Export: the dialogs, then the export in steps of the event loop.
#pragma once

#include "render/export/export_host.h"

namespace movra {

class FrameWnd;

/// What the program gives an export: the sheets of a batch in windows, the frame being exported
/// shown, and the card's texts in the program's fonts.
class ProgramExportHost : public ExportHost {
public:
    ScoreWindow* OpenScore(const std::string& path) override;
    void CloseScore(ScoreWindow& window) override;
    bool IsScoreOpen(const ScoreWindow& window) override;
    void ShowFrame(ScoreWindow& window, int frame) override;
    void DrawCardText(MemHandle image, const CardText& text) override;
};

/// Exports the topmost sheet. Shows its own failures.
void cmExportCommand(FrameWnd& frame);

/// Asks for the sheets of a batch, closing the open ones first, and exports them.
void cmBatchExport(FrameWnd& frame);

/// Ends a running export, as when the program quits.
void StopExport();

} // namespace movra
