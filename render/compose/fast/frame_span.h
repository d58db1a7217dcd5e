// What the fast frame kernel is built from; one of its builds includes this for each instruction
// set.
#pragma once

#include "render/compose/blend.h"
#include "render/compose/fast/split_reciprocal.h"
#include "render/compose/pixel_blend.h"
#include "render/compose/sampling.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace movra {
namespace baseline {
void FrameSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);
void StageSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);
} // namespace baseline
namespace avx2 {
void FrameSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);
void StageSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out);
} // namespace avx2
} // namespace movra
