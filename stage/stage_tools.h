// The Stage's tools: what a press in its view starts, and what the drag then does to the sheet.
#pragma once

#include "stage/stage_window.h"

namespace movra {

/// One drag, from the press to the release of the button. Every step writes the sheet at once;
/// the release in-betweens if that is switched on, redraws and takes one undo snapshot.
///
/// A step that runs out of memory ends the drag: what it has written is put back, what it holds
/// let go, and the failure shown with the tool's own diagnostic. Each step then answers false, and
/// the release does nothing.
class StageDrag {
public:
    virtual ~StageDrag() = default;

    bool Move(QPoint at, Qt::KeyboardModifiers keys) noexcept;
    /// The keys held have changed while the mouse stood still.
    bool OnKeys(Qt::KeyboardModifiers keys) noexcept;
    void End(Qt::KeyboardModifiers keys) noexcept;

protected:
    explicit StageDrag(const char* diagnostic) : diagnostic_(diagnostic) {}

    /// Runs a part of the drag, and ends it as above if memory runs out.
    template <class Part>
    bool Run(Part part) noexcept
    {
        if (isFailed_)
            return false;
        try {
            part();
            return true;
        } catch (const std::bad_alloc&) {
            Fail();
            return false;
        }
    }

    virtual void OnMove(QPoint at, Qt::KeyboardModifiers keys) = 0;
    virtual void OnKeysChanged(Qt::KeyboardModifiers /*keys*/) {}
    virtual void OnEnd(Qt::KeyboardModifiers keys) = 0;
    /// Puts back what the drag has changed, with no memory of its own.
    virtual void Restore() noexcept = 0;

private:
    void Fail() noexcept;

    const char* diagnostic_;
    bool isFailed_ = false;
};

/// The view follows the cursor while the button is held.
std::unique_ptr<StageDrag> cmHandScrollStage(StageWnd& stage, QPoint at) noexcept;

/// The Position tool: the current object's frames go with the cursor. Null for a press in the band
/// along the view's edges, or when nothing shows a frame.
std::unique_ptr<StageDrag> cmMoveToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                          Qt::KeyboardModifiers keys) noexcept;

/// The Center tool: moves the current object's centre, and its position too when the preferences
/// correct it. Null for a press in the band along the view's edges.
std::unique_ptr<StageDrag> cmMoveCenterToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                                Qt::KeyboardModifiers keys) noexcept;

/// The Scale or the Rotation tool.
std::unique_ptr<StageDrag> cmScaleRotateToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                                 StageTool tool) noexcept;

/// A press at a point of the view: with Ctrl a hand scroll, else the Stage's tool. Null when the
/// press does all there is to do, as the Zoom tool's does, or nothing.
///
/// A press that runs out of memory changes nothing; its failure is shown, and the answer is null.
std::unique_ptr<StageDrag> cmStageViewContent(StageWnd& stage, ScoreWindow& window, QPoint at,
                                              Qt::KeyboardModifiers keys) noexcept;

} // namespace movra
