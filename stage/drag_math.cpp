/*
 * The arithmetic behind drags, zooming and sliders on the Stage, without any drawing. Each Step
 * function turns one mouse move into whole units for a placement. Its drag record keeps the
 * remainder, and for moves also the axis lock, so one drag has to pass the same record from its
 * first move to its last. The other functions convert between frames, depths, stage points and
 * pixels, and keep their results within the given limits.
 */
#include "stage/drag_math.h"

#include "core/score/accessors.h"
#include "core/values/row_values.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

// Far beyond any image, and safe to convert.
int TruncateToPixel(float value)
{
    constexpr float kFar = 1e9F;
    // The cast cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

// NextStageZoom steps through these in order, so a later entry must be further out.
constexpr int kStageZooms[] = {1, -2, -4, -8};

} // namespace

MvPoint cmStageToImagePoint(PointF point, const StageMapping& mapping)
{
    // The origin's pixel is a whole one.
    const int r = mapping.Reduction;
    // The centre is divided as an integer, before the point is added. With Center.X 321 and
    // Reduction 2 the origin is 160, and a point at 5 goes to 2.5 + 160, cut to 162.
    const int originX = mapping.Center.X / r;
    const int originY = mapping.Center.Y / r;
    return {TruncateToPixel(point.X / float(r) + float(originX)),
            TruncateToPixel(point.Y / float(r) + float(originY))};
}

MvPoint ImageToStagePoint(MvPoint pixel, const StageMapping& mapping)
{
    return {pixel.X * mapping.Reduction - mapping.Center.X,
            pixel.Y * mapping.Reduction - mapping.Center.Y};
}

AxisLock DecideAxisLock(AxisLock lock, MvPoint move)
{
    // A lock once decided stays for the rest of the drag. A tie decides nothing: a move of (3, 3)
    // waits, (4, 3) locks to X.
    if (lock != AxisLock::Undecided || std::abs(move.X) == std::abs(move.Y))
        return lock;
    return std::abs(move.X) > std::abs(move.Y) ? AxisLock::X : AxisLock::Y;
}

ParentTransform::ParentTransform(const Placement& parent)
{
    const auto angle = float(parent.RotationZ * kRadiansPerDegree);
    const AffineMatrix rotation =
        cmSetMatrix(std::cos(angle), -std::sin(angle), 0, std::sin(angle), std::cos(angle), 0);
    const AffineMatrix scaling =
        cmSetMatrix(float(parent.ScaleX / 100), 0, 0, 0, float(parent.ScaleY / 100), 0);
    inverse_ = cmInvertMatrix(cmMultiplyMatrix(rotation, scaling));
    // A scale of zero has no inverse, and a tiny one may overflow; Apply then answers no movement.
    isUsable_ = parent.ScaleX != 0 && parent.ScaleY != 0 && IsFinite(*inverse_);
}

MvPoint ParentTransform::Apply(MvPoint stage)
{
    // Without a parent the move already is in the right units.
    if (!inverse_)
        return stage;
    if (!isUsable_)
        return {0, 0};
    const PointF turned = cmTransformPoint({float(stage.X), float(stage.Y)}, *inverse_);
    // The fraction that was cut off is added to the next move. Under an unturned parent at 200
    // percent, a move of 1 is worth 0.5: the first call gives 0, the second 1. Without the carry a
    // slow drag would not move at all.
    const PointF exact = {turned.X + carry_.X, turned.Y + carry_.Y};
    const MvPoint whole = {TruncateToPixel(exact.X), TruncateToPixel(exact.Y)};
    carry_ = {exact.X - float(whole.X), exact.Y - float(whole.Y)};
    return whole;
}

MvPoint StepMove(MoveDrag& drag, MvPoint raw, MvPoint move)
{
    drag.Lock = DecideAxisLock(drag.Lock, move);
    // The lock is judged by `move`, but the distance comes from `raw`, enlarged to stage units: 3
    // pixels at Reduction 2 are 6. The parent's transform comes first, so the part dropped below
    // lies along one of the parent's axes.
    const MvPoint d = drag.Parent.Apply({raw.X * drag.Reduction, raw.Y * drag.Reduction});
    switch (drag.Lock) {
    case AxisLock::Off:
        return d;
    case AxisLock::Undecided:
        return {0, 0};
    case AxisLock::X:
        return {d.X, 0};
    case AxisLock::Y:
        break;
    }
    return {0, d.Y};
}

double ClampPosition(double value)
{
    return std::clamp(value, -kPositionLimit, kPositionLimit);
}

bool StepScale(ScaleDrag& drag, MvPoint move, bool isShiftHeld, Placement& row)
{
    // 0.3125 percent a pixel is 5 / 16, which integers carry exactly.
    const auto take = [](int& carry, int pixels) {
        // 7 pixels make 35, which is 2 percent with 3 carried; 3 more make 15 + 3 = 18, which is 1
        // percent with 2 carried. The remainder keeps its sign, so moving back works the same way.
        const int total = pixels * 5 + carry;
        carry = total % 16;
        return total / 16;
    };
    const int ix = take(drag.CarryX, move.X);
    if (!isShiftHeld)
        drag.CarryY = 0;
    const int iy = take(drag.CarryY, move.Y);

    row.ScaleX += ix;
    // Without Shift the height takes the new width, so this must follow the change of ScaleX.
    row.ScaleY = isShiftHeld ? row.ScaleY + iy : row.ScaleX;
    // A scale that reaches zero or less becomes 1 percent, so a drag can neither flatten the
    // placement nor turn it over.
    for (double* scale : {&row.ScaleX, &row.ScaleY})
        *scale = *scale <= 0 ? 1 : std::min(*scale, kScaleLimit);

    // Pressing or releasing Shift counts even without movement, because letting go sets ScaleY to
    // ScaleX.
    const bool isWritten = ix != 0 || iy != 0 || isShiftHeld != drag.WasShiftHeld;
    drag.WasShiftHeld = isShiftHeld;
    return isWritten;
}

bool StepRotation(RotationDrag& drag, MvPoint move, bool isShiftHeld, Placement& row)
{
    constexpr int kPixelsPerSlowDegree = 5;
    int degrees = move.X;
    if (isShiftHeld) {
        // With Shift held, 7 pixels turn by 1 degree and carry 2; 3 more complete the next degree.
        // Without Shift a pixel is a degree and nothing is carried.
        const int total = move.X + drag.Carry;
        degrees = total / kPixelsPerSlowDegree;
        drag.Carry = total % kPixelsPerSlowDegree;
    } else {
        drag.Carry = 0;
    }
    row.RotationZ = std::clamp(row.RotationZ + degrees, -kRotationLimit, kRotationLimit);
    return degrees != 0;
}

std::optional<int> NextStageZoom(int zoom, bool isZoomingOut)
{
    const auto* at = std::ranges::find(kStageZooms, zoom);
    if (at == std::end(kStageZooms))
        return std::nullopt;
    // Zooming out from 1 gives -2. Beyond either end of the list, or from a zoom that is not in
    // it, there is no next step.
    if (isZoomingOut)
        return at + 1 == std::end(kStageZooms) ? std::nullopt : std::optional(at[1]);
    return at == std::begin(kStageZooms) ? std::nullopt : std::optional(at[-1]);
}

MvPoint ZoomedScroll(MvPoint scroll, MvPoint point, bool isZoomingOut, MvPoint view, MvPoint image)
{
    const auto axis = [&](int position, int at, int page, int size) {
        // Puts the clicked point in the middle of the view at the new zoom. With a scroll of 100,
        // a click at 60 and a view of 200, zooming in gives 160 * 2 - 100 = 220.
        int p = position + at;
        p = isZoomingOut ? p / 2 : p * 2;
        int result = p - page / 2;
        if (result + page > size)
            result = size - page;
        // The lower limit is applied last, so an image smaller than the view gives 0, not a
        // negative scroll.
        return std::max(result, 0);
    };
    return {axis(scroll.X, point.X, view.X, image.X), axis(scroll.Y, point.Y, view.Y, image.Y)};
}

int cmStageSliderPos(int frame, int frameCount)
{
    // With fewer than two frames the division below would be by zero.
    if (frameCount < 2)
        return kSliderLeft;
    // Frame 0 lands on the left end and the last frame exactly on the right one; frames outside
    // the score are moved to the nearer end.
    return int(unsigned(std::clamp(frame, 0, frameCount - 1)) * unsigned(kSliderWidth) /
               unsigned(frameCount - 1)) +
           kSliderLeft;
}

SliderDragInfo StageFrameSlider(int frameCount)
{
    return {kSliderLeft, kSliderLeft + kSliderWidth, 0, std::max(frameCount - 1, 0)};
}

ZViewRange cmCalcZViewRange(const ScoreData& score, int frame)
{
    const double first = std::abs(cmGetTapFrame(score, 0, frame).PositionZ);
    double minimum = -first;
    double maximum = first;
    for (int tap = 1; tap < score.Header.TapCount; ++tap) {
        const double z = cmGetTapFrame(score, tap, frame).PositionZ;
        minimum = std::min(minimum, z);
        maximum = std::max(maximum, z);
    }
    constexpr double kLeast = 500;
    const double a = std::trunc(std::abs(minimum));
    const double b = std::trunc(std::abs(maximum));
    // The range is at least 1000 wide, which keeps ZViewKnobX from dividing by zero.
    if (a < kLeast && b < kLeast)
        return {-kLeast, kLeast};
    // The farther side is mirrored, so that depth 0 stays in the middle: -800 and 300 give -800 to
    // 800.
    return a <= b ? ZViewRange{-maximum, maximum} : ZViewRange{minimum, -minimum};
}

int ZViewKnobX(double positionZ, const ZViewRange& range)
{
    // The minimum lies at the left end of the track and the maximum at the right; the fraction of
    // a pixel is dropped.
    return int(
        std::trunc((positionZ - range.Minimum) * kZTrackWidth / (range.Maximum - range.Minimum) +
                   kZTrackLeft));
}

SliderDragInfo ZViewDepthSlider(const ZViewRange& range)
{
    return {kZTrackLeft, kZTrackLeft + kZTrackWidth, int(std::trunc(range.Minimum)),
            int(std::trunc(range.Maximum))};
}

} // namespace movra
