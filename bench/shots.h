// The sheets that the benchmark times, and how it times them.
#pragma once

#include "core/score/records.h"
#include "render/compose/blend.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace movra {

/// A sheet from a file, refused with the pending error when it cannot be read or nests itself.
std::optional<ScoreData> LoadSheet(const std::string& path);

/// The sample beside the program, at Resolution 4 (5 x 5 samples).
std::optional<ScoreData> LoadSample();

/// A few frames spread over the sheet.
std::vector<int> FramesOf(const ScoreData& score);

/// Milliseconds a frame for the frames, with the cels already cached; none when one fails.
std::optional<double> TimeFrames(const ScoreData& score, std::span<const int> frames,
                                 SpanKernel kernel, int threads);

} // namespace movra
