// Speed graphs (.ibf): a graph read is valid, and writes back the same.
#include "core/inbetween/settings.h"
#include "tests/fuzz/fuzz.h"

#include <algorithm>

using namespace movra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput({data, size}, "Fuzzed.ibf");
    int err = 0;
    const auto graph = cmReadInbetweenFile(path, err);
    if (!graph)
        return 0;
    Expect(graph->IsValid(), "the graph read is valid");
    // An empty file is made first just to get a path; the graph is then written over it.
    const std::string saved = WriteInput({}, "Saved.ibf");
    Expect(cmWriteInbetweenFile(saved, *graph, err), "the graph read can be written");
    const auto again = cmReadInbetweenFile(saved, err);
    const auto same = [](MvPoint a, MvPoint b) { return a.X == b.X && a.Y == b.Y; };
    // GraphPoints is compared as a whole, not up to GraphPointCount, so points beyond the count
    // have to survive the round trip too.
    Expect(again && again->GraphPointCount == graph->GraphPointCount &&
               std::ranges::equal(again->GraphPoints, graph->GraphPoints, same),
           "the graph written reads the same");
    return 0;
}
