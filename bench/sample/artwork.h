// The drawings of the sample scene: a crane flies over a lake at sunset.
#pragma once

#include <QImage>

namespace movra {

inline constexpr QSize kSceneSize(2400, 1350);
inline constexpr QSize kCraneSize(640, 560);
inline constexpr int kWingPoseCount = 8;

/// Painted, and opaque.
QImage DrawLake();

/// Painted, with an alpha channel. The clouds' ends meet, so that they can be tiled.
QImage DrawClouds();
QImage DrawSunbeams();

/// Flat colour with hard edges on white, as cels are.
QImage DrawShore();
QImage DrawReeds();
QImage DrawCrane(int pose);

} // namespace movra
