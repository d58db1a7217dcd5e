// Noise: random changes to the channels of the opaque pixels.
#pragma once

#include "plugins/common/effect/filter_progress.h"

namespace movra {

inline constexpr uint32_t kNoiseId = 0x4E4F4953; // 'NOIS'

enum class NoiseMode : int32_t { Rgb = 0, Hsv = 1 };

/// The channels that receive noise.
enum NoiseChannel : int32_t {
    kNoiseRed = 1,
    kNoiseGreen = 2,
    kNoiseBlue = 4,
    kNoiseHue = 8,
    kNoiseSaturation = 16,
    kNoiseValue = 32
};

/// Moves each chosen channel of each opaque pixel up or down by a random amount below `intensity`.
/// The pattern follows from `seed`. Answers 0 for an image that is not of 32 bits and when
/// cancelled (MVERR_ABORT), which leaves the rows done, and their mirror rows, changed.
int NoiseFilterImage(MemHandle image, int intensity, NoiseMode mode, int32_t channels,
                     uint32_t seed, const FilterCalls& calls, int* err);

} // namespace movra
