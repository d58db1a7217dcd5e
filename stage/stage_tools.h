// The Stage's tools: what a press in its view starts, and what the drag then does to the sheet.
#pragma once

#include "stage/stage_window.h"

namespace movra {

/// One drag, from the press to the release of the button. Every step writes the sheet at once;
/// the release in-betweens if that is switched on, redraws and takes one undo snapshot.
class StageDrag {
public:
    virtual ~StageDrag() = default;

    virtual void Move(QPoint at, Qt::KeyboardModifiers keys) = 0;
    /// The keys held have changed while the mouse stood still.
    virtual void OnKeys(Qt::KeyboardModifiers /*keys*/) {}
    virtual void End(Qt::KeyboardModifiers keys) = 0;
};

/// The view follows the cursor while the button is held.
std::unique_ptr<StageDrag> cmHandScrollStage(StageWnd& stage, QPoint at);

/// The Position tool: the current object's frames go with the cursor. Null for a press in the band
/// along the view's edges, or when nothing shows a frame.
std::unique_ptr<StageDrag> cmMoveToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                          Qt::KeyboardModifiers keys);

/// The Center tool: moves the current object's centre, and its position too when the preferences
/// correct it. Null for a press in the band along the view's edges.
std::unique_ptr<StageDrag> cmMoveCenterToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                                Qt::KeyboardModifiers keys);

/// The Scale or the Rotation tool.
std::unique_ptr<StageDrag> cmScaleRotateToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                                 StageTool tool);

/// A press at a point of the view: with Ctrl a hand scroll, else the Stage's tool. Null when the
/// press does all there is to do, as the Zoom tool's does, or nothing.
std::unique_ptr<StageDrag> cmStageViewContent(StageWnd& stage, ScoreWindow& window, QPoint at,
                                              Qt::KeyboardModifiers keys);

} // namespace movra
