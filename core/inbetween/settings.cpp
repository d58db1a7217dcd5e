/*
 * Checks a speed graph and carries it to and from a file. Both directions require a valid graph,
 * so an invalid one is neither returned nor written, and failures are reported through `err`.
 */
#include "core/inbetween/settings.h"

#include "core/file/input_file.h"

#include <algorithm>

// An .ibf file is ten big-endian u16: one that means nothing, the count, and X and Y of each point.

namespace movra {

bool SpeedGraph::IsValid() const
{
    // One past the maxima, so that points at kGraphMaxX or kGraphMaxY count as inside. All points
    // are tested, even those beyond the count.
    const MvRect box = {0, 0, kGraphMaxX + 1, kGraphMaxY + 1};
    return GraphPointCount >= 2 && GraphPointCount <= std::ssize(GraphPoints) &&
           std::ranges::all_of(GraphPoints, [&](MvPoint point) { return mvPtInRect(point, &box); });
}

std::optional<SpeedGraph> cmReadInbetweenFile(const std::string& path, int& err)
{
    return CatchFileErrors(err, [&] {
        InputFile file(path);
        file.Skip(sizeof(uint16_t));
        SpeedGraph graph;
        graph.GraphPointCount = file.ReadNumber<uint16_t>();
        for (MvPoint& point : graph.GraphPoints)
            point = {file.ReadNumber<uint16_t>(), file.ReadNumber<uint16_t>()};
        Require(graph.IsValid());
        return graph;
    });
}

bool cmWriteInbetweenFile(const std::string& path, const SpeedGraph& graph, int& err)
{
    const auto write = [&] {
        Require(graph.IsValid());
        // Begins with room for the number that the reader skips.
        Bytes content(sizeof(uint16_t));
        AppendBigEndian<uint16_t>(content, graph.GraphPointCount);
        for (const MvPoint& point : graph.GraphPoints) {
            AppendBigEndian<uint16_t>(content, point.X);
            AppendBigEndian<uint16_t>(content, point.Y);
        }
        if (int code = 0; !ReplaceFile(path.c_str(), content, &code))
            ThrowFileError(code);
        // The value only tells success from a caught failure, for has_value below.
        return true;
    };
    return CatchFileErrors(err, write).has_value();
}

} // namespace movra
