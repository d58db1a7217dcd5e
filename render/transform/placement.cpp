#include "render/transform/placement.h"

#include "core/score/accessors.h"
#include "core/values/row_values.h"

#include <cmath>

namespace movra {
namespace {

AffineMatrix Translation(double x, double y)
{
    return cmSetMatrix(1, 0, float(x), 0, 1, float(y));
}

AffineMatrix Rotation(double degrees)
{
    const auto cosine = float(std::cos(degrees * kRadiansPerDegree));
    const auto sine = float(std::sin(degrees * kRadiansPerDegree));
    return cmSetMatrix(cosine, -sine, 0, sine, cosine, 0);
}

AffineMatrix Scaling(double x, double y)
{
    return cmSetMatrix(float(x), 0, 0, 0, float(y), 0);
}

// One factor at a time, from the left: another order would round differently.
AffineMatrix Append(AffineMatrix product, std::initializer_list<AffineMatrix> factors)
{
    for (const AffineMatrix& factor : factors)
        product = cmMultiplyMatrix(product, factor);
    return product;
}

AffineMatrix LevelMatrix(const Placement& level)
{
    return Append(kIdentity,
                  {Translation(level.PositionX, level.PositionY), Rotation(level.RotationZ),
                   Scaling(level.ScaleX * 0.01, level.ScaleY * 0.01),
                   Translation(-level.CenterX, -level.CenterY)});
}

AffineMatrix OnPegbar(const TapFrame& tap, const Placement& level)
{
    return cmMultiplyMatrix(LevelMatrix(tap), LevelMatrix(level));
}

AffineMatrix AppendInverseLevel(const AffineMatrix& product, const Placement& level)
{
    return Append(product,
                  {Translation(level.CenterX, level.CenterY),
                   Scaling(1 / (level.ScaleX * 0.01), 1 / (level.ScaleY * 0.01)),
                   Rotation(-level.RotationZ), Translation(-level.PositionX, -level.PositionY)});
}

MatrixPair WithInverse(const AffineMatrix& matrix)
{
    return {matrix, cmInvertMatrix(matrix)};
}

MatrixPair FrameMatrixAt(const ScoreData& score, int layer, int frame)
{
    return cmMakeCameraLayerMatrix(cmGetTapFrame(score, TapOf(score, LayerColumn(layer)), frame),
                                   cmGetLayerCell(score, layer, frame),
                                   cmGetTapFrame(score, TapOf(score, ScoreColumn()), frame),
                                   cmGetCameraFrame(score, frame));
}

bool ExposesCel(const ScoreData& score, int layer, int frame)
{
    return cmGetLayerCell(score, layer, frame).Cel != 0 ||
           cmGetSubLayerCell(score, layer, TrackKind::Lower, frame).Cel != 0 ||
           cmGetSubLayerCell(score, layer, TrackKind::Upper, frame).Cel != 0;
}

bool IsIntegerShift(const Placement& level)
{
    return cmIsIntegral(level.PositionX) && cmIsIntegral(level.PositionY) && level.ScaleX == 100 &&
           level.ScaleY == 100 && std::trunc(level.RotationZ * 100) == 0 &&
           cmIsIntegral(level.CenterX) && cmIsIntegral(level.CenterY);
}

bool IsIntegerShift(const Placement& level, double motionBlur, const TapFrame& tap)
{
    return IsIntegerShift(level) && std::trunc(motionBlur * 10) == 0 && IsIntegerShift(tap);
}

} // namespace

AffineMatrix cmMakeTapMatrix(const TapFrame& tap)
{
    return LevelMatrix(tap);
}

MatrixPair cmMakeLayerMatrix(const TapFrame& tap, const LayerCell& cell)
{
    return WithInverse(OnPegbar(tap, cell));
}

AffineMatrix cmMakeCameraMatrix(const TapFrame& cameraTap, const CameraFrame& camera)
{
    return OnPegbar(cameraTap, camera);
}

MatrixPair cmMakeCameraLayerMatrix(const TapFrame& tap, const LayerCell& cell,
                                   const TapFrame& cameraTap, const CameraFrame& camera)
{
    const AffineMatrix fromStage =
        AppendInverseLevel(AppendInverseLevel(kIdentity, camera), cameraTap);
    return WithInverse(cmMultiplyMatrix(fromStage, OnPegbar(tap, cell)));
}

std::optional<MotionMatrices> cmMakeMotionBlurMatrix(const ScoreData& score, int layer, int frame)
{
    if (frame == 0 || !ExposesCel(score, layer, frame - 1))
        return std::nullopt;
    const MatrixPair now = FrameMatrixAt(score, layer, frame);
    const AffineMatrix before = FrameMatrixAt(score, layer, frame - 1).Matrix;
    const AffineMatrix blur = cmMultiplyMatrix(now.Inverse, before);
    if (cmIsEqualMatrix(now.Matrix, before) || !IsFinite(blur))
        return std::nullopt;
    return MotionMatrices{before, blur};
}

bool cmIsIntegral(double value)
{
    return std::trunc(value * 1000) == std::trunc(value) * 1000;
}

bool cmIsCameraIntegerShift(const CameraFrame& camera, const TapFrame& cameraTap)
{
    return IsIntegerShift(camera, camera.MotionBlur, cameraTap);
}

bool cmIsLayerIntegerShift(const LayerCell& cell, const TapFrame& tap)
{
    return IsIntegerShift(cell, cell.MotionBlur, tap);
}

} // namespace movra
