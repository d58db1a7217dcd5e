// An open X-sheet, and what edits need from the window that shows it.
#pragma once

#include "core/edit/selection.h"
#include "core/host.h"
#include "utility/feedback.h"
#include "utility/geometry.h"

#include <optional>
#include <string>

namespace movra {

/// What of the window goes back and forth with an undo.
struct ScoreView {
    int FirstColumn = 0;
    int FirstFrame = 0;
    ScoreSelection Selection;

    bool operator==(const ScoreView&) const = default;
};

struct UndoCopy {
    ScoreData Score;
    ScoreView View;
    bool IsModified = false;
};

struct UndoCopies {
    UndoCopy Previous; ///< From before the last edit.
    UndoCopy Mirror;   ///< From right after it; it becomes Previous at the next.
};

struct ScoreWndInfo {
    std::string Path; ///< Empty for a sheet that has no file.
    ScoreData Score;
    ScoreView View;
    bool IsInputPanelShown = false;
    bool IsEditable = true; ///< Until the undo copies could not be kept.
    bool IsModified = false;

    std::optional<UndoCopies> Undo;
    bool IsUndoAvailable = false;

    OwnedHandle RenderImage; ///< What the Rendering window shows: 32 bits, of the camera's size.
    MvPoint RenderScroll = {0, 0};
    int RenderZoom = 1; ///< n for n:1, -n for 1:n.
};

/// A sheet that has never been saved nor opened from a file.
inline bool cmIsUntitledScore(const ScoreWndInfo& sheet)
{
    return sheet.Path.empty();
}

/// This class itself stands for a sheet that is open and not shown.
class ScoreWindow {
public:
    explicit ScoreWindow(ScoreData score, std::string path = {})
    {
        info_.Score = std::move(score);
        info_.Path = std::move(path);
    }
    virtual ~ScoreWindow() = default;

    /// Values have changed: shows them in the cells, on the Stage and in the Z-view.
    virtual void RefreshValues() {}

    /// Anything may have changed: lays out and shows again every window of this sheet. A failure
    /// leaves the pending error.
    virtual bool RefreshAll() { return true; }

    /// Stores a selection and shows it, with its anchor's value.
    virtual void SetSelection(const ScoreSelection& selection) { info_.View.Selection = selection; }

    /// Moves the selection out of a Lower, Upper or effect column into its layer's main column,
    /// over the same frames.
    void cmClearScoreSelection()
    {
        ScoreSelection selection = info_.View.Selection;
        selection.Effect = kNone;
        selection.Kind = TrackKind::Main;
        SetSelection(selection);
    }

    /// Makes a frame the current one, and scrolls to it.
    virtual void GoToFrame(int frame) { info_.Score.Header.CurrentFrame = frame; }

    /// Goes one frame back or on. Past the first or the last frame it goes round to the other
    /// end when it wraps, and otherwise stays.
    void cmPrevFrame(bool wrap)
    {
        const ScoreHeader& header = info_.Score.Header;
        if (header.CurrentFrame > 0 || wrap)
            StepTo(header.CurrentFrame > 0 ? header.CurrentFrame - 1 : header.FrameCount - 1);
    }
    void cmNextFrame(bool wrap)
    {
        const ScoreHeader& header = info_.Score.Header;
        const int next = header.CurrentFrame + 1;
        if (next < header.FrameCount || wrap)
            StepTo(next < header.FrameCount ? next : 0);
    }

    virtual int CountVisibleFrames() const { return info_.Score.Header.FrameCount; }
    virtual void ScrollFrames(int /*count*/) {}

    friend ScoreWndInfo& cmGetScoreWndInfo(ScoreWindow& window) { return window.info_; }
    friend const ScoreWndInfo& cmGetScoreWndInfo(const ScoreWindow& window) { return window.info_; }

private:
    void StepTo(int frame)
    {
        mvTimeCursor();
        GoToFrame(frame);
    }

    ScoreWndInfo info_;
};

/// The topmost X-sheet window, which is the one that commands mean; null when none is open.
inline ScoreWindow* cmGetScoreWindow()
{
    return Host().GetScoreWindow();
}

} // namespace movra
