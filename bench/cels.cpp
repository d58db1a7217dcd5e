// The cel numbers that a sheet's file holds, for scripts that check what the program saved.
#include "bench/verbs.h"
#include "core/file/score_file.h"
#include "core/score/accessors.h"

#include <cstdio>
#include <string>

namespace movra {

// Takes a sheet's path, a layer index that starts at 0 and a range of frames, and prints the cels
// as one line of JSON.
Outcome BenchCels(Arguments arguments)
{
    const auto frames = arguments.size() == 3 ? ReadFrameNumbers(arguments[2]) : std::nullopt;
    if (!frames)
        return Outcome::Misused;
    const auto score = cmReadScoreFile(arguments[0], nullptr, OpenMode::Batch);
    if (!score)
        return Outcome::Refused;
    const int layer = std::atoi(arguments[1].c_str());
    // Checked before the loop, which reads the cells by these indexes.
    if (layer < 0 || layer >= score->Header.LayerCount || frames->Last > score->Header.FrameCount) {
        std::fprintf(stderr, "The x-sheet has no such cells.\n");
        return Outcome::Refused;
    }
    std::string cels;
    // Frames are given from 1 but stored from 0: 3 to 5 reads the indexes 2, 3 and 4.
    for (int frame = frames->First - 1; frame < frames->Last; ++frame)
        cels +=
            (cels.empty() ? "" : ",") + std::to_string(cmGetLayerCell(*score, layer, frame).Cel);
    std::printf("{\"cels\":[%s]}\n", cels.c_str());
    return Outcome::Done;
}

} // namespace movra
