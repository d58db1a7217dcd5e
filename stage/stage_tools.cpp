/*
 * Turns a press on the Stage's view into a drag object that handles the moves, key changes and
 * release that follow. cmStageViewContent picks the drag by the Ctrl key or the current tool, and
 * returns null when the press starts none. StageDrag passes each event through Run to the virtual
 * handlers, and Fail calls Restore to take the drag back. The editing drags write to the sheet at
 * each step, while a copy taken at the press serves to undo them; in-betweens and the undo
 * snapshot are made only at the end.
 */
#include "stage/stage_tools.h"

#include "core/edit/undo.h"
#include "core/host.h"
#include "core/inbetween/engine.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "render/transform/placement.h"
#include "resources/pictures.h"
#include "stage/drag_target.h"
#include "ui/application.h"
#include "utility/feedback.h"

#include <QPainter>
#include <QTimer>

namespace movra {
namespace {

using enum StageField;

// What a failure is logged with: the tools that share one, and the hand scroll.
constexpr const char* kDiagnostics[] = {
    "cmMoveToolProc failure :", "cmScaleRotateToolProc failure :",
    "cmScaleRotateToolProc failure :", "cmMoveCenterToolProc failure :",
    "cmLensToolProc failure :"};
constexpr const char* kHandScrollFailure = "cmHandScrollStage failure :";

const char* Diagnostic(StageTool tool)
{
    // The tool's value less one is the index, so the table must keep StageTool's order and the
    // value 0 must not come here.
    return kDiagnostics[static_cast<int>(tool) - 1];
}

// What every editing tool shares: the target, the frame, the last point, and the end.
class EditDrag : public StageDrag {
public:
    // The members are set in the order they are declared: stage_ and window_ must stay first,
    // because ImagePoint() and Score() use them for the ones that follow. The frame is fixed at
    // the press, so later steps write to it even if playback moves the current frame on. Copying
    // the sheet may throw, which Pressed catches.
    EditDrag(StageWnd& stage, ScoreWindow& window, QPoint at, StageTool tool)
        : StageDrag(Diagnostic(tool)), stage_(stage), window_(window), tool_(tool), previous_(at),
          anchor_(ImagePoint(at)), frame_(Score().Header.CurrentFrame),
          target_(StageTarget::Current(Score(), Preferences().Windows.Stage.TabMode)),
          before_(Score())
    {}

protected:
    // In the order of StageTool like the messages, but without an entry for Zoom, which makes no
    // EditDrag.
    static constexpr CursorId kToolCursors[] = {CursorId::Position, CursorId::Scale,
                                                CursorId::Rotation, CursorId::Center};

    void OnEnd(Qt::KeyboardModifiers /*keys*/) override
    {
        stage_.SetFeedback({});
        stage_.setCursor(mvwLoadCursor(kToolCursors[static_cast<int>(tool_) - 1]));
        // A press and release that wrote nothing makes no in-betweens and no undo step.
        if (!hasWritten_)
            return;
        const InbetweenInfo info = Preferences().Inbetween;
        const bool isAltHeld = mvGetKeyState(MV_KEY_ALT) != 0;
        // Alt held at the release makes the key noncontinuous. A failure here is only reported:
        // the dragged value stays, and the views and the undo buffer are still brought up to date.
        if (info.IsInbetween &&
            !cmInbetweenSelection(Score(), info, target_.Object(), frame_, target_.Parameter(tool_),
                                  isAltHeld ? KeyFlag::Noncontinuous : KeyFlag::Continuous))
            ShowPendingError();
        RefreshViews(SheetChange::Values);
        // Once there is a snapshot, or none can be had, the edit stands.
        const bool hasSnapshot = cmChangeUndoBuffer(window_);
        // Set only after cmChangeUndoBuffer has returned; if it throws, the flag is still false
        // and Restore takes the edit back.
        isKept_ = true;
        if (!hasSnapshot)
            ShowPendingError();
    }

    // The sheet as it was at the press comes back, but for the frame that playback may have
    // moved on; moving the copy back needs no memory.
    void Restore() noexcept override
    {
        stage_.SetFeedback({});
        stage_.releaseMouse();
        stage_.releaseKeyboard();
        // Restore is noexcept, and loading a cursor may need memory, so a failure there must not
        // get out.
        IfMemoryAllows(
            [this] { stage_.setCursor(mvwLoadCursor(kToolCursors[static_cast<int>(tool_) - 1])); });
        if (!hasWritten_ || isKept_)
            return;
        ScoreWndInfo& sheet = cmGetScoreWndInfo(window_);
        // Read before the old sheet is moved in, which overwrites it.
        const int frame = sheet.Score.Header.CurrentFrame;
        sheet.Score = std::move(before_);
        sheet.Score.Header.CurrentFrame = frame;
        sheet.IsModified = wasModified_;
        // before_ has been moved from by now, so a second Restore must not use it.
        hasWritten_ = false;
    }

    ScoreData& Score() const { return cmGetScoreWndInfo(window_).Score; }

    QPoint ImagePoint(QPoint client) const
    {
        // From window to image coordinates: with the view at (20, 30) and a scroll of (50, 0), the
        // client point (120, 80) becomes (150, 50).
        return client - stage_.ViewRect().topLeft() + stage_.Scroll();
    }

    Placement Read() const { return target_.Read(Score(), frame_); }

    // The whole drag fails when a step cannot be written.
    template <class Change>
    void Write(Change change)
    {
        ScoreData& score = Score();
        // The change is made on a copy that replaces the sheet only when complete, so running out
        // of memory halfway leaves the sheet as it was. Each attempt starts from a new copy, so a
        // retry does not apply the change twice.
        if (!RetryWithMoreMemory([&] {
                ScoreData draft = score;
                change(draft);
                score = std::move(draft);
            }))
            throw std::bad_alloc();
        hasWritten_ = true;
    }

    void Write(const Placement& row)
    {
        Write([&](ScoreData& draft) { target_.Write(draft, frame_, row); });
    }

    // Draws the outlines, with a line from the press to the cursor if withBand is set. An empty
    // wholeCross means no cross at all, which differs from false.
    void ShowFrames(bool withBand, std::optional<bool> wholeCross = false)
    {
        const DragFrames frames =
            CollectFrames(Score(), Preferences().Windows.Stage.TabMode, stage_.Mapping());
        const QPoint cursor = ImagePoint(previous_);
        // Copied to locals because [=] would capture this instead of the members; the feedback
        // then does not depend on the drag still being there.
        const QPoint anchor = anchor_;
        stage_.SetFeedback([=](QPainter& mask) {
            DrawQuads(mask, frames);
            if (wholeCross)
                DrawCross(mask, frames.Centre, *wholeCross);
            if (withBand) {
                mask.setPen(QPen(Qt::white, 1));
                mask.drawLine(anchor, cursor);
            }
        });
    }

    StageWnd& stage_;
    ScoreWindow& window_;
    StageTool tool_;
    QPoint previous_;
    QPoint anchor_; ///< Where the press was, in the image.
    int frame_;
    StageTarget target_;
    ScoreData before_;
    // Read at the press, before the first step, so that Restore can give the sheet its old state
    // back.
    bool wasModified_ = cmGetScoreWndInfo(window_).IsModified;
    bool hasWritten_ = false;
    bool isKept_ = false;
};

// Position and Center: the drag rectangles, the Shift lock, and the scrolling at the edges.
class MoveToolDrag : public EditDrag {
public:
    MoveToolDrag(StageWnd& stage, ScoreWindow& window, QPoint at, StageTool tool,
                 Qt::KeyboardModifiers keys)
        : EditDrag(stage, window, at, tool)
    {
        const StageWindowState& state = Preferences().Windows.Stage;
        // The zoom setting can be negative; only its size goes into the step.
        drag_.Reduction = std::abs(state.Zoom);
        // Shift counts as it is at the press; OnMove ignores the keys it is given.
        drag_.Lock = keys.testFlag(Qt::ShiftModifier) ? AxisLock::Undecided : AxisLock::Off;
        // A target other than a tap moves within its parent, whose transform is taken once, at the
        // frame of the press.
        if (target_.Kind != TargetKind::Tap)
            drag_.Parent = ParentTransform(cmGetTapFrame(Score(), target_.ParentTap, frame_));
        scrolling_.setInterval(40);
        // The timer calls from the event loop and not through Move, so the tick goes through Run
        // itself to have its failures handled in the same way.
        scrolling_.callOnTimeout([this] { Run([this] { cmAutoScrollStage(); }); });
    }

    /// Shows the frames where they are at the press.
    void Begin() { Show(); }

    /// A press in the band along the view's edges, which scrolls, starts nothing.
    static bool IsInBand(const StageWnd& stage, QPoint at)
    {
        // Only the left and top edges move inwards. With a bar size of 16 and a view from 0, a
        // press at x 15 is refused and one at 16 is taken.
        const QRect view = stage.ViewRect();
        return !view.adjusted(kScrollBarSize, kScrollBarSize, 0, 0).contains(at);
    }

private:
    void OnMove(QPoint at, Qt::KeyboardModifiers /*keys*/) override
    {
        last_ = at;
        // Outside the outer rectangle nothing moves and previous_ is kept, so the first step after
        // coming back covers the whole way: left at 100 and back at 130 gives 30.
        if (!Outer().contains(at)) {
            stage_.setCursor(mvwLoadCursor(CursorId::Refused));
            scrolling_.stop();
            return;
        }
        stage_.setCursor(mvwLoadCursor(kToolCursors[static_cast<int>(tool_) - 1]));
        Step(at - previous_, at - previous_);
        previous_ = at;
        if (Inner().contains(at))
            scrolling_.stop();
        else if (!scrolling_.isActive())
            scrolling_.start();
    }

    void OnEnd(Qt::KeyboardModifiers keys) override
    {
        // Stopped first, so that no tick can write another step while the edit is being finished.
        scrolling_.stop();
        EditDrag::OnEnd(keys);
    }

    // The view goes back to where it was scrolled at the press, as the object does.
    void Restore() noexcept override
    {
        scrolling_.stop();
        EditDrag::Restore();
        // Scrolls by the difference: from 50 at the press to 90 now asks for -40.
        IfMemoryAllows([this] { stage_.ScrollBy(scrollAtPress_ - stage_.Scroll()); });
    }

    QRect Outer() const { return stage_.ViewRect().adjusted(0, 0, kScrollBarSize, kScrollBarSize); }

    // The left and top bands lie inside the view, the right and bottom ones beyond it, where
    // Outer() reaches over the scroll bars. Between the two rectangles the view scrolls.
    QRect Inner() const { return stage_.ViewRect().adjusted(kScrollBarSize, kScrollBarSize, 0, 0); }

    // One step of the scrolling at the edges, while the cursor stands outside the inner rectangle.
    void cmAutoScrollStage()
    {
        const QRect inner = Inner();
        const auto ask = [](int at, int low, int high) {
            constexpr int kStep = 10;
            // The limits themselves do not scroll: with 16 to 299, a cursor at 15 asks for -10, at
            // 16 for 0 and at 300 for 10.
            return at < low ? -kStep : at > high ? kStep : 0;
        };
        const QPoint applied = stage_.ScrollBy({ask(last_.x(), inner.left(), inner.right()),
                                                ask(last_.y(), inner.top(), inner.bottom())});
        // The view did not move, so the ticks end; the next mouse move within the band starts them
        // again.
        if (applied.isNull())
            return scrolling_.stop();
        // The object goes along with the view, and the anchor stays where it was in the image.
        Step(applied, {0, 0});
    }

    // OnMove passes the same distance twice, the scrolling only as raw. A step that comes out as
    // zero writes nothing, so a drag made of such steps leaves the sheet untouched, but the frames
    // are drawn again all the same.
    void Step(QPoint raw, QPoint move)
    {
        const MvPoint d = StepMove(drag_, {raw.x(), raw.y()}, {move.x(), move.y()});
        if (d.X != 0 || d.Y != 0)
            Apply(d);
        Show();
    }

    virtual void Apply(MvPoint d) = 0;
    // Pure virtual, so the constructor cannot call it; the tool functions call Begin once the
    // whole object exists.
    virtual void Show() = 0;

protected:
    MoveDrag drag_;
    QPoint last_;
    QPoint scrollAtPress_ = stage_.Scroll();
    QTimer scrolling_;
};

class PositionDrag final : public MoveToolDrag {
public:
    using MoveToolDrag::MoveToolDrag;

    /// Whether there is a frame to drag.
    bool HasFrames() const
    {
        return !CollectFrames(Score(), Preferences().Windows.Stage.TabMode, stage_.Mapping())
                    .Quads.empty();
    }

private:
    void Apply(MvPoint d) override
    {
        // Starts from what the sheet holds now, not from the press, so a position that was clamped
        // is where the next step goes on from.
        Placement row = Read();
        row.PositionX = ClampPosition(row.PositionX + d.X);
        row.PositionY = ClampPosition(row.PositionY + d.Y);
        Write(row);
        stage_.ShowField(PositionX, row.PositionX);
        stage_.ShowField(PositionY, row.PositionY);
    }

    void Show() override { ShowFrames(true, false); }
};

class CenterDrag final : public MoveToolDrag {
public:
    using MoveToolDrag::MoveToolDrag;

private:
    void Apply(MvPoint d) override
    {
        const Placement row = Read();
        // An axis that did not move is passed as nullopt: a step of (5, 0) gives SetCentre an x
        // and no y.
        const auto x = d.X != 0 ? std::optional(ClampPosition(row.CenterX + d.X)) : std::nullopt;
        const auto y = d.Y != 0 ? std::optional(ClampPosition(row.CenterY + d.Y)) : std::nullopt;
        Write([&](ScoreData& draft) { target_.SetCentre(draft, frame_, x, y); });
        // Read back from the sheet, as x or y may be empty and the position fields are shown too.
        const Placement now = Read();
        stage_.ShowField(CenterX, now.CenterX);
        stage_.ShowField(CenterY, now.CenterY);
        stage_.ShowField(PositionX, now.PositionX);
        stage_.ShowField(PositionY, now.PositionY);
    }

    void Show() override
    {
        // With position correction on, the whole cross is drawn and no line from the press; with
        // it off, the other way round.
        const bool corrects = Preferences().General.IsCorrectionPosition;
        ShowFrames(!corrects, corrects);
    }
};

class ScaleRotateDrag final : public EditDrag {
public:
    ScaleRotateDrag(StageWnd& stage, ScoreWindow& window, QPoint at, StageTool tool)
        : EditDrag(stage, window, at, tool)
    {
        ShowFrames(false, std::nullopt);
    }

private:
    void OnMove(QPoint at, Qt::KeyboardModifiers keys) override
    {
        const bool isShiftHeld = keys.testFlag(Qt::ShiftModifier);
        // OnKeysChanged calls this with previous_, so the move is then zero and only the new Shift
        // state takes effect.
        const QPoint move = at - previous_;
        previous_ = at;
        Placement row = Read();
        if (tool_ == StageTool::Scale) {
            if (StepScale(scale_, {move.x(), move.y()}, isShiftHeld, row)) {
                Write(row);
                stage_.ShowField(ScaleX, row.ScaleX);
                stage_.ShowField(ScaleY, row.ScaleY);
            }
        } else {
            stage_.setCursor(mvwLoadCursor(CursorId::Rotating));
            // The step changes row, which goes to the sheet only when the step reports a change.
            if (StepRotation(rotation_, {move.x(), move.y()}, isShiftHeld, row)) {
                Write(row);
                stage_.ShowField(Rotation, row.RotationZ);
            }
        }
        ShowFrames(false, std::nullopt);
    }

    // Shift pressed or let go counts at once: without it Scale Y takes Scale X again.
    void OnKeysChanged(Qt::KeyboardModifiers keys) override { OnMove(previous_, keys); }

    ScaleDrag scale_;
    RotationDrag rotation_;
};

// Changes just the view's scroll, so it needs no window, no copy of the sheet and no undo step.
class HandScroll final : public StageDrag {
public:
    HandScroll(StageWnd& stage, QPoint at)
        : StageDrag(kHandScrollFailure), stage_(stage), previous_(at), start_(stage.Scroll())
    {}

private:
    void OnMove(QPoint at, Qt::KeyboardModifiers /*keys*/) override
    {
        // Old point less new, so the picture follows the hand: dragging from 100 to 110 scrolls by
        // -10.
        stage_.ScrollBy(previous_ - at);
        previous_ = at;
    }

    void OnEnd(Qt::KeyboardModifiers /*keys*/) override {}

    void Restore() noexcept override
    {
        stage_.releaseMouse();
        stage_.releaseKeyboard();
        IfMemoryAllows([this] { stage_.ScrollBy(start_ - stage_.Scroll()); });
    }

    StageWnd& stage_;
    QPoint previous_;
    QPoint start_;
};

// The editing tools change nothing in a sheet that cannot be edited.
bool IsEditable(ScoreWindow& window)
{
    if (cmGetScoreWndInfo(window).IsEditable)
        return true;
    mvMessageBeep();
    return false;
}

// A press that runs out of memory has written nothing; what its drag had drawn goes with it.
template <class Press>
std::unique_ptr<StageDrag> Pressed(StageWnd& stage, const char* diagnostic, Press press) noexcept
{
    // Only std::bad_alloc is caught; since the function is noexcept, another exception would end
    // the program. Null from press itself means that no drag starts, without a failure.
    try {
        return press();
    } catch (const std::bad_alloc&) {
        stage.SetFeedback({});
        Application::FailEvent(diagnostic);
        return nullptr;
    }
}

} // namespace

bool StageDrag::Move(QPoint at, Qt::KeyboardModifiers keys) noexcept
{
    return Run([&] { OnMove(at, keys); });
}

bool StageDrag::OnKeys(Qt::KeyboardModifiers keys) noexcept
{
    return Run([&] { OnKeysChanged(keys); });
}

void StageDrag::End(Qt::KeyboardModifiers keys) noexcept
{
    Run([&] { OnEnd(keys); });
}

void StageDrag::Fail() noexcept
{
    // Marked as failed before Restore runs, and the failure is reported only once the drag's
    // changes have been taken back.
    isFailed_ = true;
    Restore();
    Application::FailEvent(diagnostic_, Application::Lost::Views);
}

std::unique_ptr<StageDrag> cmHandScrollStage(StageWnd& stage, QPoint at) noexcept
{
    return Pressed(stage, kHandScrollFailure,
                   [&] { return std::make_unique<HandScroll>(stage, at); });
}

std::unique_ptr<StageDrag> cmMoveToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                          Qt::KeyboardModifiers keys) noexcept
{
    return Pressed(stage, Diagnostic(StageTool::Position), [&]() -> std::unique_ptr<StageDrag> {
        // The sheet is checked first, so one that cannot be edited beeps even for a press in the
        // band.
        if (!IsEditable(window) || MoveToolDrag::IsInBand(stage, at))
            return nullptr;
        auto drag = std::make_unique<PositionDrag>(stage, window, at, StageTool::Position, keys);
        // Checked before Begin, so that nothing is drawn for a drag that does not start.
        if (!drag->HasFrames())
            return nullptr;
        drag->Begin();
        return drag;
    });
}

std::unique_ptr<StageDrag> cmMoveCenterToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                                Qt::KeyboardModifiers keys) noexcept
{
    return Pressed(stage, Diagnostic(StageTool::Center), [&]() -> std::unique_ptr<StageDrag> {
        if (!IsEditable(window) || MoveToolDrag::IsInBand(stage, at))
            return nullptr;
        // Unlike the Position tool, this one does not ask for frames first.
        auto drag = std::make_unique<CenterDrag>(stage, window, at, StageTool::Center, keys);
        drag->Begin();
        return drag;
    });
}

std::unique_ptr<StageDrag> cmScaleRotateToolProc(StageWnd& stage, ScoreWindow& window, QPoint at,
                                                 StageTool tool) noexcept
{
    return Pressed(stage, Diagnostic(tool), [&]() -> std::unique_ptr<StageDrag> {
        if (!IsEditable(window))
            return nullptr;
        // The band is not checked, as these tools do not scroll at the edges. The constructor
        // shows the frames itself, so there is no Begin.
        return std::make_unique<ScaleRotateDrag>(stage, window, at, tool);
    });
}

std::unique_ptr<StageDrag> cmStageViewContent(StageWnd& stage, ScoreWindow& window, QPoint at,
                                              Qt::KeyboardModifiers keys) noexcept
{
    // Tested before the tool, so Ctrl scrolls by hand whichever tool is chosen, and even in a
    // sheet that cannot be edited.
    if (keys.testFlag(Qt::ControlModifier))
        return cmHandScrollStage(stage, at);
    const StageTool tool = Preferences().Windows.Stage.Tool;
    switch (tool) {
    case StageTool::Position:
        return cmMoveToolProc(stage, window, at, keys);
    case StageTool::Center:
        return cmMoveCenterToolProc(stage, window, at, keys);
    case StageTool::Scale:
    case StageTool::Rotation:
        return cmScaleRotateToolProc(stage, window, at, tool);
    case StageTool::Zoom:
        // Zooming is done at the press and leaves no drag. Alt counts if either the key state or
        // the event reports it.
        stage.cmLensToolProc(at, mvGetKeyState(MV_KEY_ALT) != 0 || keys.testFlag(Qt::AltModifier));
        break;
    }
    return nullptr;
}

} // namespace movra
