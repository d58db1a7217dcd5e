// The arithmetic of the Stage's tools, its frame slider and the Z-view's sliders, apart from any
// window. Displacements are in stage-image pixels, which are the view's.
#pragma once

#include "core/score/records.h"
#include "render/transform/matrix.h"
#include "ui/drawing/panels.h"

#include <optional>

namespace movra {

inline constexpr double kPositionLimit = 50000;
inline constexpr double kScaleLimit = 10000;
inline constexpr double kRotationLimit = 10000;

/// How the stage lies in its image: one image pixel holds Reduction stage pixels a side, and the
/// stage's origin is Center stage pixels from the image's top left corner.
struct StageMapping {
    int Reduction = 8;
    MvPoint Center = {1240, 936};
};

/// The image pixel of a stage point, truncated toward zero as the Stage draws it.
MvPoint cmStageToImagePoint(PointF point, const StageMapping& mapping);

/// The stage point at the top left of an image pixel.
MvPoint ImageToStagePoint(MvPoint pixel, const StageMapping& mapping);

/// What Shift held at the press does to a Position or Center drag: the first step that moves
/// further along one axis than the other picks that axis for the rest of the drag.
enum class AxisLock { Off, Undecided, X, Y };

AxisLock DecideAxisLock(AxisLock lock, MvPoint move);

/// Turns displacements on the stage into those of a layer or the camera on its pegbar, the inverse
/// of the pegbar's rotation and scale. The parts of a unit that one step drops are carried to the
/// next, so that slow movements add up.
class ParentTransform {
public:
    ParentTransform() = default; ///< For a pegbar, which has no parent.
    explicit ParentTransform(const Placement& parent);

    /// In whole units, as the target's values take them; none under a parent of scale 0, whose
    /// inverse turns no displacement.
    MvPoint Apply(MvPoint stage);

private:
    std::optional<AffineMatrix> inverse_;
    PointF carry_ = {};
    bool isUsable_ = true;
};

/// A Position or Center drag's state from one step to the next.
struct MoveDrag {
    int Reduction = 1;
    ParentTransform Parent;
    AxisLock Lock = AxisLock::Off;
};

/// What a step adds to the X and Y values; `raw` is the cursor's movement with the auto-scroll's,
/// and `move` the cursor's own, which alone decides the axis lock.
MvPoint StepMove(MoveDrag& drag, MvPoint raw, MvPoint move);

/// Holds a position or a centre inside the Stage's range.
double ClampPosition(double value);

/// A Scale drag: 0.3125 percent a pixel, with the fractions carried.
struct ScaleDrag {
    int CarryX = 0; ///< In sixteenths of a percent.
    int CarryY = 0;
    bool WasShiftHeld = false;
};

/// Changes the scales for a movement, and answers whether the row is to be written. Without Shift
/// both scales follow Scale X.
bool StepScale(ScaleDrag& drag, MvPoint move, bool isShiftHeld, Placement& row);

/// A Rotation drag: a degree a pixel to the right, or one for five with Shift.
struct RotationDrag {
    int Carry = 0; ///< In pixels.
};

bool StepRotation(RotationDrag& drag, MvPoint move, bool isShiftHeld, Placement& row);

/// The next Stage zoom code inward or outward: 1, -2, -4, -8. Nothing at either end.
std::optional<int> NextStageZoom(int zoom, bool isZoomingOut);

/// Where the view scrolls to when the image pixel under `point` (view coordinates) is to come to
/// the middle of a view of `view` pixels over an image of `image`, after a zoom in or out.
MvPoint ZoomedScroll(MvPoint scroll, MvPoint point, bool isZoomingOut, MvPoint view, MvPoint image);

// The frame slider of the Stage: its knob's centre runs from x 44 to 361.
inline constexpr int kSliderLeft = 44;
inline constexpr int kSliderWidth = 317;

int cmStageSliderPos(int frame, int frameCount);

/// The frame slider's knob runs over the frames, from the first to the last.
SliderDragInfo StageFrameSlider(int frameCount);

/// The Position Z range of the Z-view at a frame: symmetric about 0, and at least -500 .. 500.
struct ZViewRange {
    double Minimum = -500;
    double Maximum = 500;
};

// The Z-view's slider runs from x 120 to 376.
inline constexpr int kZTrackLeft = 120;
inline constexpr int kZTrackWidth = 256;

ZViewRange cmCalcZViewRange(const ScoreData& score, int frame);

int ZViewKnobX(double positionZ, const ZViewRange& range);

/// A depth slider's knob runs over the whole numbers of a range.
SliderDragInfo ZViewDepthSlider(const ZViewRange& range);

} // namespace movra
