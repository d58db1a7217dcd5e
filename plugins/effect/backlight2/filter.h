// Backlight2: the picture is first spread into a soft glow mask, so that its light spills over its
// edges, and then glows.
#pragma once

#include "plugins/common/effect/filter_progress.h"
#include "plugins/effect/backlight/glow.h"

#include <array>
#include <span>

namespace movra {

inline constexpr uint32_t kBacklight2Id = 0x424B4C32; // 'BKL2'

using ToneLut = std::array<uint8_t, 256>;

/// The table of the Bezier curve over `points` (x, y), flat before its first x and from its last.
/// Entries that the curve skips keep what `lut` held.
void BuildToneCurveLut(std::span<const MvPoint> points, ToneLut& lut);

/// Intensity 0..100 and an extension of 0..100 pixels. Answers 0 for an image that is not of 32
/// bits and when cancelled (MVERR_ABORT), which leaves the image in the stage that it reached.
int Backlight2FilterImage(MemHandle image, double intensity, int extension,
                          const GlowColors& colors, const FilterCalls& calls, int* err);

} // namespace movra
