// From a sheet's rows to matrices. A layer sits on its pegbar and the pegbar on the stage; the
// camera, on a pegbar of its own, looks at the stage.
#pragma once

#include "core/score/records.h"
#include "render/transform/matrix.h"

#include <optional>

namespace movra {

struct MatrixPair {
    AffineMatrix Matrix = kIdentity;
    AffineMatrix Inverse = kIdentity;
};

/// From a pegbar to the stage.
AffineMatrix cmMakeTapMatrix(const TapFrame& tap);

/// From a cel's pixels to the stage.
MatrixPair cmMakeLayerMatrix(const TapFrame& tap, const LayerCell& cell);

/// From the frame's pixels to the stage.
AffineMatrix cmMakeCameraMatrix(const TapFrame& cameraTap, const CameraFrame& camera);

/// From a cel's pixels to the frame's.
MatrixPair cmMakeCameraLayerMatrix(const TapFrame& tap, const LayerCell& cell,
                                   const TapFrame& cameraTap, const CameraFrame& camera);

struct MotionMatrices {
    /// From a cel's pixels to those of the previous frame.
    AffineMatrix PrevMatrix = kIdentity;
    /// From a cel's pixel to the one that now lies where it lay in the previous frame.
    AffineMatrix BlurMatrix = kIdentity;
};

/// Nothing when the layer has not moved in the frame, or was not seen in the previous one.
std::optional<MotionMatrices> cmMakeMotionBlurMatrix(const ScoreData& score, int layer, int frame);

/// Whether a value's first three decimals are zero.
bool cmIsIntegral(double value);

/// Whether the rows do nothing but shift by whole pixels, with no motion blur.
bool cmIsCameraIntegerShift(const CameraFrame& camera, const TapFrame& cameraTap);
bool cmIsLayerIntegerShift(const LayerCell& cell, const TapFrame& tap);

} // namespace movra
