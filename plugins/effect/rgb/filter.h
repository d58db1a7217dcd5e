// RGB Filter: moves each of red, green and blue along a straight curve. A positive percentage
// lifts the dark end, and a negative one pulls the bright end down.
#pragma once

#include "utility/image/image.h"

#include <array>

namespace movra {

inline constexpr uint32_t kRgbId = 0x42524E53; // 'BRNS'

using ChannelLut = std::array<uint16_t, 256>;

/// The table of the line from (x0, y0) to (x1, y1), flat before and after it.
ChannelLut BuildChannelLut(int x0, int y0, int x1, int y1);

/// Percentages -100..100 for each channel; every pixel changes, the transparent ones too. Answers
/// 0 for an image that is not of 32 bits.
int RgbFilterImage(MemHandle image, double red, double green, double blue, int* err);

} // namespace movra
