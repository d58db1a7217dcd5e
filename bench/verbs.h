// What movra-bench can be asked to do.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace movra {

/// What follows the verb on the command line.
using Arguments = std::span<const std::string>;

/// The exit status.
enum class Outcome {
    Done,    ///< Its figures, if it has any, are printed, as one line of JSON.
    Refused, ///< The reason is the pending error, or is printed.
    Misused,
};

/// Frames as they are numbered on the sheet, from 1.
struct NumberedFrames {
    int First = 0;
    int Last = 0;
};

/// Reads one frame, "N", or several, "A-B" with A up to B; says what is wrong with anything else.
std::optional<NumberedFrames> ReadFrameNumbers(const std::string& text);

Outcome BenchCompare(Arguments arguments);
Outcome BenchCels(Arguments arguments);
Outcome BenchExport(Arguments arguments);
Outcome BenchRender(Arguments arguments);
Outcome BenchSample(Arguments arguments);
Outcome BenchOcclusion(Arguments arguments);
Outcome BenchSave(Arguments arguments);
Outcome BenchSizes(Arguments arguments);
Outcome BenchStage(Arguments arguments);
Outcome BenchTable(Arguments arguments);
Outcome BenchUndo(Arguments arguments);
Outcome BenchXsheet(Arguments arguments);

} // namespace movra
