// What a tool on the Stage edits, and the frames that its drag shows.
#pragma once

#include "render/transform/placement.h"
#include "stage/stage_window.h"

class QPainter;

namespace movra {

enum class TargetKind { Tap, Camera, Layer };

/// What the tools edit: the current pegbar, or the camera or the current layer on its pegbar.
struct StageTarget {
    TargetKind Kind = TargetKind::Tap;
    int Index = 0;
    int ParentTap = 0;

    static StageTarget Current(const ScoreData& score, StageTab tab);

    Placement Read(const ScoreData& score, int frame) const;

    /// Changes the row's placement and nothing else of it.
    void Write(ScoreData& score, int frame, const Placement& placement) const;

    /// A centre goes through the setters, which may move the position so that the picture stays.
    void SetCentre(ScoreData& score, int frame, std::optional<double> x,
                   std::optional<double> y) const;

    /// The first parameter of a tool's, by which it is in-betweened.
    ParameterID Parameter(StageTool tool) const;

    /// The object as the in-betweening counts it: a pegbar, or a layer; the camera needs none.
    int Object() const { return Kind == TargetKind::Camera ? 0 : Index; }
};

/// The frames that a drag shows, at the current frame: those of the target and, on the Pegbar tab,
/// of everything on the target pegbar; and the target's centre.
struct DragFrames {
    std::vector<std::array<MvPoint, 4>> Quads;
    MvPoint Centre = {0, 0};
};

DragFrames CollectFrames(const ScoreData& score, StageTab tab, const StageMapping& mapping);

/// Draw into the mask: the frames, and the cross of a centre, whole or small.
void DrawQuads(QPainter& mask, const DragFrames& frames);
void DrawCross(QPainter& mask, MvPoint at, bool isWhole);

} // namespace movra
