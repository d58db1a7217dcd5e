// What an export needs of the program around it.
#pragma once

#include "core/edit/score_window.h"

#include <list>

namespace movra {

/// A line of the information card.
struct CardText {
    int Left;
    int Top;
    int Right;
    int Height; ///< Of the font, in pixels.
    bool IsBold;
    bool IsCentred;
    std::string_view Text;
};

/// This class itself stands for a process with no windows: the sheets of a batch are read and
/// kept here, and the card has its rules but no texts, since there are no fonts to draw them.
class ExportHost : public NewestServes<ExportHost> {
public:
    /// Opens a sheet of a batch; null, with the pending error, when it cannot be read.
    virtual ScoreWindow* OpenScore(const std::string& path);

    /// Closes a window that OpenScore opened, without asking.
    virtual void CloseScore(ScoreWindow& window);

    /// Whether a window is still open. The export reads its own copy of the sheet, but shows
    /// each frame in the window while it is there.
    virtual bool IsScoreOpen(const ScoreWindow& window);

    /// Shows the frame being exported, and the Rendering window with it.
    virtual void ShowFrame(ScoreWindow& /*window*/, int /*frame*/) {}

    /// Draws a text into an image of 24 or 32 bits, cut to fit its box.
    virtual void DrawCardText(MemHandle /*image*/, const CardText& /*text*/) {}

private:
    std::list<ScoreWindow> opened_;
};

} // namespace movra
