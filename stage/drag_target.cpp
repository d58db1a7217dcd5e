/*
 * Finds what a Stage tool edits from the tab, the current pegbar and the current column, then lets
 * callers read and write that object's placement without knowing which of three record types holds
 * it. Current picks the target once; Read, Write and SetCentre branch on its Kind at whatever
 * frame they are given. CollectFrames starts from the score instead of a target and gathers
 * outlines and a centre in image pixels, which DrawQuads and DrawCross then paint in white on a
 * mask.
 */
#include "stage/drag_target.h"

#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "stage/stage_image.h"

#include <QPainter>

namespace movra {

StageTarget StageTarget::Current(const ScoreData& score, StageTab tab)
{
    const ScoreHeader& header = score.Header;
    if (tab == StageTab::Pegbar)
        return {TargetKind::Tap, header.CurrentTap, header.CurrentTap};
    if (header.CurrentColumn == 0)
        return {TargetKind::Camera, 0, score.Camera.Tap};
    // Column 0 is the camera, so a layer's index is its column less one: column 3 edits layer 2.
    const int layer = header.CurrentColumn - 1;
    return {TargetKind::Layer, layer, cmGetLayerRecord(score, layer).Tap};
}

Placement StageTarget::Read(const ScoreData& score, int frame) const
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

void StageTarget::Write(ScoreData& score, int frame, const Placement& placement) const
{
    // The row comes in as its full record, read afresh at this frame, and only its Placement part
    // is overwritten. Whatever else the record holds therefore goes back unchanged.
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

void StageTarget::SetCentre(ScoreData& score, int frame, std::optional<double> x,
                            std::optional<double> y) const
{
    using enum ParameterID;
    // Both setters work on one copy of the row, X first, so the Y setter sees any shift of the
    // position that the X setter made. A coordinate that is not given is left alone, and the row
    // is stored once, by the caller.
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
        return cmSetCameraFrame(
            score, frame,
            set(cmGetCameraFrame(score, frame), cmSetCameraValue, CameraCenterX, CameraCenterY));
    case TargetKind::Layer:
        break;
    }
    cmSetLayerCell(
        score, Index, frame,
        set(cmGetLayerCell(score, Index, frame), cmSetLayerValue, LayerCenterX, LayerCenterY));
}

ParameterID StageTarget::Parameter(StageTool tool) const
{
    using enum ParameterID;
    constexpr ParameterID kIds[][3] = {{TapPositionX, CameraPositionX, LayerPositionX},
                                       {TapScaleX, CameraScaleX, LayerScaleX},
                                       {TapRotation, CameraRotation, LayerRotation},
                                       {TapCenterX, CameraCenterX, LayerCenterX}};
    // Rows follow StageTool from value 1, columns follow TargetKind. The tool of value 1 on a
    // camera reads kIds[0][1], CameraPositionX. A tool of value 0 has no row and must not be
    // passed, and reordering either enumeration means reordering the table.
    return kIds[static_cast<int>(tool) - 1][static_cast<int>(Kind)];
}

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
        // A centre loses its fraction toward zero before it is transformed, so -3.7 is mapped as
        // -3.
        frames.Centre =
            isPegbarTab
                ? map(std::trunc(tap.CenterX), std::trunc(tap.CenterY), cmMakeTapMatrix(tap))
                : map(std::trunc(camera.CenterX), std::trunc(camera.CenterY), matrix);
        // On the Layer tab the camera is the whole target. On the Pegbar tab the layers that share
        // its pegbar still have to be added.
        if (!isPegbarTab)
            return frames;
    }
    for (int layer = header.LayerCount - 1; layer >= 0; --layer) {
        const LayerCels cels = cmGetLayerCels(score, layer, frame);
        // The Pegbar tab takes the layers whose record names the current pegbar, the Layer tab
        // just the one in the current column. A layer with no cel at this frame is skipped, so on
        // the Layer tab the centre then stays at 0, 0.
        if (cels.IsEmpty() || (isPegbarTab ? cels.Record.Tap != header.CurrentTap
                                           : header.CurrentColumn != layer + 1))
            continue;
        const LayerCell cell = cmGetLayerCell(score, layer, frame);
        const AffineMatrix matrix =
            cmMakeLayerMatrix(cmGetTapFrame(score, cels.Record.Tap, frame), cell).Matrix;
        // Each track that has a cel adds an outline of that cel's own size; the tracks of a layer
        // share one matrix.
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
        // The pegbar's centre goes through the pegbar's matrix alone, and is set even when no
        // layer on it has a cel.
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
    // The reach counts to each side of the centre: a small cross at x 120 runs from 115 to 125.
    const int reach = isWhole ? 100000 : 5;
    mask.drawLine(at.X - reach, at.Y, at.X + reach, at.Y);
    mask.drawLine(at.X, at.Y - reach, at.X, at.Y + reach);
}

} // namespace movra
