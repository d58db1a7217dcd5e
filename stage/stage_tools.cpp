#include "stage/stage_tools.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/inbetween/engine.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "render/transform/placement.h"
#include "resources/pictures.h"
#include "utility/feedback.h"

#include <QPainter>
#include <QTimer>

namespace movra {
namespace {

using enum StageField;

enum class TargetKind { Tap, Camera, Layer };

// What the tools edit: the current pegbar, or the camera or the current layer on its pegbar.
struct StageTarget {
    TargetKind Kind = TargetKind::Tap;
    int Index = 0;
    int ParentTap = 0;

    static StageTarget Current(const ScoreData& score, StageTab tab)
    {
        const ScoreHeader& header = score.Header;
        if (tab == StageTab::Pegbar)
            return {TargetKind::Tap, header.CurrentTap, header.CurrentTap};
        if (header.CurrentColumn == 0)
            return {TargetKind::Camera, 0, score.Camera.Tap};
        const int layer = header.CurrentColumn - 1;
        return {TargetKind::Layer, layer, cmGetLayerRecord(score, layer).Tap};
    }

    Placement Read(const ScoreData& score, int frame) const
    {
        switch (Kind) {
        case TargetKind::Tap:
            return cmGetTapFrame(score, Index, frame);
        case TargetKind::Camera:
            return cmGetCameraFrame(score, frame);
        case TargetKind::Layer:
            break;
        }
        return cmGetLayerCell(score, Index, frame);
    }

    // Changes the row's placement and nothing else of it.
    void Write(ScoreData& score, int frame, const Placement& placement) const
    {
        const auto store = [&](auto row, auto set) {
            static_cast<Placement&>(row) = placement;
            set(row);
        };
        switch (Kind) {
        case TargetKind::Tap:
            return store(cmGetTapFrame(score, Index, frame),
                         [&](const TapFrame& row) { cmSetTapFrame(score, Index, frame, row); });
        case TargetKind::Camera:
            return store(cmGetCameraFrame(score, frame),
                         [&](const CameraFrame& row) { cmSetCameraFrame(score, frame, row); });
        case TargetKind::Layer:
            break;
        }
        store(cmGetLayerCell(score, Index, frame),
              [&](const LayerCell& row) { cmSetLayerCell(score, Index, frame, row); });
    }

    // A centre goes through the setters, which may move the position so that the picture stays.
    void SetCentre(ScoreData& score, int frame, std::optional<double> x,
                   std::optional<double> y) const
    {
        using enum ParameterID;
        const auto set = [&](auto row, auto setValue, ParameterID idX, ParameterID idY) {
            if (x)
                setValue(idX, row, *x);
            if (y)
                setValue(idY, row, *y);
            return row;
        };
        switch (Kind) {
        case TargetKind::Tap:
            return cmSetTapFrame(
                score, Index, frame,
                set(cmGetTapFrame(score, Index, frame), cmSetTapValue, TapCenterX, TapCenterY));
        case TargetKind::Camera:
            return cmSetCameraFrame(score, frame,
                                    set(cmGetCameraFrame(score, frame), cmSetCameraValue,
                                        CameraCenterX, CameraCenterY));
        case TargetKind::Layer:
            break;
        }
        cmSetLayerCell(
            score, Index, frame,
            set(cmGetLayerCell(score, Index, frame), cmSetLayerValue, LayerCenterX, LayerCenterY));
    }

    /// The first parameter of a tool's, by which it is in-betweened.
    ParameterID Parameter(StageTool tool) const
    {
        using enum ParameterID;
        constexpr ParameterID kIds[][3] = {{TapPositionX, CameraPositionX, LayerPositionX},
                                           {TapScaleX, CameraScaleX, LayerScaleX},
                                           {TapRotation, CameraRotation, LayerRotation},
                                           {TapCenterX, CameraCenterX, LayerCenterX}};
        return kIds[static_cast<int>(tool) - 1][static_cast<int>(Kind)];
    }

    /// The object as the in-betweening counts it: a pegbar, or a layer; the camera needs none.
    int Object() const { return Kind == TargetKind::Camera ? 0 : Index; }
};

// The frames that a drag shows, at the current frame: those of the target and, on the Pegbar tab,
// of everything on the target pegbar; and the target's centre.
struct DragFrames {
    std::vector<std::array<MvPoint, 4>> Quads;
    MvPoint Centre = {0, 0};
};

DragFrames CollectFrames(const ScoreData& score, StageTab tab, const StageMapping& mapping)
{
    const ScoreHeader& header = score.Header;
    const int frame = header.CurrentFrame;
    const bool isPegbarTab = tab == StageTab::Pegbar;
    DragFrames frames;
    const auto map = [&](double x, double y, const AffineMatrix& matrix) {
        return cmStageToImagePoint(cmTransformPoint({float(x), float(y)}, matrix), mapping);
    };
    if (IsCameraCurrent(score, tab)) {
        const TapFrame tap = cmGetTapFrame(score, score.Camera.Tap, frame);
        const CameraFrame camera = cmGetCameraFrame(score, frame);
        const AffineMatrix matrix = cmMakeCameraMatrix(tap, camera);
        frames.Quads.push_back(
            cmMapCelFrame({0, 0, header.CameraWidth, header.CameraHeight}, matrix, mapping));
        frames.Centre =
            isPegbarTab
                ? map(std::trunc(tap.CenterX), std::trunc(tap.CenterY), cmMakeTapMatrix(tap))
                : map(std::trunc(camera.CenterX), std::trunc(camera.CenterY), matrix);
        if (!isPegbarTab)
            return frames;
    }
    for (int layer = header.LayerCount - 1; layer >= 0; --layer) {
        const LayerCels cels = cmGetLayerCels(score, layer, frame);
        if (cels.IsEmpty() || (isPegbarTab ? cels.Record.Tap != header.CurrentTap
                                           : header.CurrentColumn != layer + 1))
            continue;
        const LayerCell cell = cmGetLayerCell(score, layer, frame);
        const AffineMatrix matrix =
            cmMakeLayerMatrix(cmGetTapFrame(score, cels.Record.Tap, frame), cell).Matrix;
        for (const std::optional<CelRecord>& cel : cels.Tracks) {
            if (cel)
                frames.Quads.push_back(
                    cmMapCelFrame({0, 0, cel->Width, cel->Height}, matrix, mapping));
        }
        if (!isPegbarTab)
            frames.Centre = map(std::trunc(cell.CenterX), std::trunc(cell.CenterY), matrix);
    }
    if (isPegbarTab) {
        const TapFrame tap = cmGetTapFrame(score, header.CurrentTap, frame);
        frames.Centre = map(std::trunc(tap.CenterX), std::trunc(tap.CenterY), cmMakeTapMatrix(tap));
    }
    return frames;
}

void DrawQuads(QPainter& mask, const DragFrames& frames)
{
    mask.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    mask.setBrush(Qt::NoBrush);
    for (const auto& quad : frames.Quads) {
        QPolygon polygon;
        for (const MvPoint corner : quad)
            polygon << QPoint(corner.X, corner.Y);
        mask.drawPolygon(polygon);
    }
}

void DrawCross(QPainter& mask, MvPoint at, bool isWhole)
{
    mask.setPen(QPen(Qt::white, 2));
    const int reach = isWhole ? 100000 : 5;
    mask.drawLine(at.X - reach, at.Y, at.X + reach, at.Y);
    mask.drawLine(at.X, at.Y - reach, at.X, at.Y + reach);
}

// What every editing tool shares: the target, the frame, the last point, and the end.
class EditDrag : public StageDrag {
public:
    EditDrag(StageWnd& stage, ScoreWindow& window, QPoint at, StageTool tool)
        : stage_(stage), window_(window), tool_(tool), previous_(at), anchor_(ImagePoint(at)),
          frame_(Score().Header.CurrentFrame),
          target_(StageTarget::Current(Score(), Preferences().Windows.Stage.TabMode))
    {}

    void End(Qt::KeyboardModifiers /*keys*/) override
    {
        stage_.SetFeedback({});
        stage_.setCursor(mvwLoadCursor(kToolCursors[static_cast<int>(tool_) - 1]));
        if (!hasWritten_)
            return;
        const InbetweenInfo info = Preferences().Inbetween;
        const bool isAltHeld = mvGetKeyState(MV_KEY_ALT) != 0;
        if (info.IsInbetween &&
            !cmInbetweenSelection(Score(), info, target_.Object(), frame_, target_.Parameter(tool_),
                                  isAltHeld ? KeyFlag::Noncontinuous : KeyFlag::Continuous))
            ShowPendingError();
        RefreshViews(SheetChange::Values);
        if (!cmChangeUndoBuffer(window_))
            ShowPendingError();
    }

protected:
    static constexpr CursorId kToolCursors[] = {CursorId::Position, CursorId::Scale,
                                                CursorId::Rotation, CursorId::Center};

    ScoreData& Score() const { return cmGetScoreWndInfo(window_).Score; }

    QPoint ImagePoint(QPoint client) const
    {
        return client - stage_.ViewRect().topLeft() + stage_.Scroll();
    }

    Placement Read() const { return target_.Read(Score(), frame_); }

    bool Write(const Placement& row)
    {
        if (!ChangeScore(Score(), "cmSetTapFrame", [&](ScoreData& draft) {
                target_.Write(draft, frame_, row);
                return true;
            })) {
            ShowPendingError();
            return false;
        }
        return hasWritten_ = true;
    }

    void ShowFrames(bool withBand, std::optional<bool> wholeCross = false)
    {
        const DragFrames frames =
            CollectFrames(Score(), Preferences().Windows.Stage.TabMode, stage_.Mapping());
        const QPoint cursor = ImagePoint(previous_);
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
    bool hasWritten_ = false;
};

// Position and Center: the drag rectangles, the Shift lock, and the scrolling at the edges.
class MoveToolDrag : public EditDrag {
public:
    MoveToolDrag(StageWnd& stage, ScoreWindow& window, QPoint at, StageTool tool,
                 Qt::KeyboardModifiers keys)
        : EditDrag(stage, window, at, tool)
    {
        const StageWindowState& state = Preferences().Windows.Stage;
        drag_.Reduction = std::abs(state.Zoom);
        drag_.Lock = keys.testFlag(Qt::ShiftModifier) ? AxisLock::Undecided : AxisLock::Off;
        if (target_.Kind != TargetKind::Tap)
            drag_.Parent = ParentTransform(cmGetTapFrame(Score(), target_.ParentTap, frame_));
        scrolling_.setInterval(40);
        scrolling_.callOnTimeout([this] { AutoScroll(); });
    }

    /// Shows the frames where they are at the press.
    void Begin() { Show(); }

    void Move(QPoint at, Qt::KeyboardModifiers /*keys*/) override
    {
        last_ = at;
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

    void End(Qt::KeyboardModifiers keys) override
    {
        scrolling_.stop();
        EditDrag::End(keys);
    }

    /// A press in the band along the view's edges, which scrolls, starts nothing.
    static bool IsInBand(const StageWnd& stage, QPoint at)
    {
        const QRect view = stage.ViewRect();
        return !view.adjusted(kScrollBarSize, kScrollBarSize, 0, 0).contains(at);
    }

private:
    QRect Outer() const { return stage_.ViewRect().adjusted(0, 0, kScrollBarSize, kScrollBarSize); }

    QRect Inner() const { return stage_.ViewRect().adjusted(kScrollBarSize, kScrollBarSize, 0, 0); }

    void AutoScroll()
    {
        const QRect inner = Inner();
        const auto ask = [](int at, int low, int high) {
            constexpr int kStep = 10;
            return at < low ? -kStep : at > high ? kStep : 0;
        };
        const QPoint applied = stage_.ScrollBy({ask(last_.x(), inner.left(), inner.right()),
                                                ask(last_.y(), inner.top(), inner.bottom())});
        if (applied.isNull())
            return scrolling_.stop();
        // The object goes along with the view, and the anchor stays where it was in the image.
        Step(applied, {0, 0});
    }

    void Step(QPoint raw, QPoint move)
    {
        const MvPoint d = StepMove(drag_, {raw.x(), raw.y()}, {move.x(), move.y()});
        if (d.X != 0 || d.Y != 0)
            Apply(d);
        Show();
    }

    virtual void Apply(MvPoint d) = 0;
    virtual void Show() = 0;

protected:
    MoveDrag drag_;
    QPoint last_;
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
        Placement row = Read();
        row.PositionX = ClampPosition(row.PositionX + d.X);
        row.PositionY = ClampPosition(row.PositionY + d.Y);
        if (Write(row)) {
            stage_.ShowField(PositionX, row.PositionX);
            stage_.ShowField(PositionY, row.PositionY);
        }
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
        const auto x = d.X != 0 ? std::optional(ClampPosition(row.CenterX + d.X)) : std::nullopt;
        const auto y = d.Y != 0 ? std::optional(ClampPosition(row.CenterY + d.Y)) : std::nullopt;
        if (!ChangeScore(Score(), "cmMoveCenterToolProc", [&](ScoreData& draft) {
                target_.SetCentre(draft, frame_, x, y);
                return true;
            }))
            return ShowPendingError();
        hasWritten_ = true;
        const Placement now = Read();
        stage_.ShowField(CenterX, now.CenterX);
        stage_.ShowField(CenterY, now.CenterY);
        stage_.ShowField(PositionX, now.PositionX);
        stage_.ShowField(PositionY, now.PositionY);
    }

    void Show() override
    {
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

    void Move(QPoint at, Qt::KeyboardModifiers keys) override
    {
        const bool isShiftHeld = keys.testFlag(Qt::ShiftModifier);
        const QPoint move = at - previous_;
        previous_ = at;
        Placement row = Read();
        if (tool_ == StageTool::Scale) {
            if (StepScale(scale_, {move.x(), move.y()}, isShiftHeld, row) && Write(row)) {
                stage_.ShowField(ScaleX, row.ScaleX);
                stage_.ShowField(ScaleY, row.ScaleY);
            }
        } else {
            stage_.setCursor(mvwLoadCursor(CursorId::Rotating));
            if (StepRotation(rotation_, {move.x(), move.y()}, isShiftHeld, row) && Write(row))
                stage_.ShowField(Rotation, row.RotationZ);
        }
        ShowFrames(false, std::nullopt);
    }

    // Shift pressed or let go counts at once: without it Scale Y takes Scale X again.
    void OnKeys(Qt::KeyboardModifiers keys) override { Move(previous_, keys); }

private:
    ScaleDrag scale_;
    RotationDrag rotation_;
};

class HandScroll final : public StageDrag {
public:
    HandScroll(StageWnd& stage, QPoint at) : stage_(stage), previous_(at) {}

    void Move(QPoint at, Qt::KeyboardModifiers /*keys*/) override
    {
        stage_.ScrollBy(previous_ - at);
        previous_ = at;
    }

    void End(Qt::KeyboardModifiers /*keys*/) override {}

private:
    StageWnd& stage_;
    QPoint previous_;
};

} // namespace

std::unique_ptr<StageDrag> cmStageViewContent(StageWnd& stage, ScoreWindow& window, QPoint at,
                                              Qt::KeyboardModifiers keys)
{
    if (keys.testFlag(Qt::ControlModifier))
        return std::make_unique<HandScroll>(stage, at);
    const StageTool tool = Preferences().Windows.Stage.Tool;
    if (!cmGetScoreWndInfo(window).IsEditable) {
        mvMessageBeep();
        return nullptr;
    }
    switch (tool) {
    case StageTool::Position: {
        if (MoveToolDrag::IsInBand(stage, at))
            return nullptr;
        auto drag = std::make_unique<PositionDrag>(stage, window, at, tool, keys);
        if (!drag->HasFrames())
            return nullptr;
        drag->Begin();
        return drag;
    }
    case StageTool::Center: {
        if (MoveToolDrag::IsInBand(stage, at))
            return nullptr;
        auto drag = std::make_unique<CenterDrag>(stage, window, at, tool, keys);
        drag->Begin();
        return drag;
    }
    case StageTool::Scale:
    case StageTool::Rotation:
        return std::make_unique<ScaleRotateDrag>(stage, window, at, tool);
    case StageTool::Zoom:
        stage.cmLensToolProc(at, mvGetKeyState(MV_KEY_ALT) != 0 || keys.testFlag(Qt::AltModifier));
        break;
    }
    return nullptr;
}

} // namespace movra
