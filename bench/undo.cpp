// What an edit and its undo copies cost on the largest sheet, beside what loading that sheet costs.
#include "core/edit/undo.h"
#include "bench/report.h"
#include "bench/verbs.h"
#include "core/entry/typed_values.h"
#include "core/file/score_file.h"
#include "core/score/defaults.h"

#include <filesystem>

#include <malloc.h>
#include <unistd.h>

namespace movra {
namespace {

constexpr int kEditCount = 200;

double MegabytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1 << 20);
}

// A new sheet shares its blank tracks; once read from a file it has each one in full.
std::optional<ScoreData> LoadLargestSheet(double& loadTime)
{
    const std::string path = std::filesystem::temp_directory_path() /
                             ("movra-bench-" + std::to_string(getpid()) + ".tsf");
    ScoreSettings settings;
    settings.FrameCount = kMaxFrames;
    settings.LayerCount = kMaxLayers;
    if (!cmWriteScoreFile(cmNewScoreData(settings), path, {}))
        return std::nullopt;

    const Stopwatch loading;
    auto score = cmReadScoreFile(path, nullptr, OpenMode::Batch);
    loadTime = loading.Milliseconds();
    std::filesystem::remove(path);
    return score;
}

} // namespace

Outcome BenchUndo(Arguments arguments)
{
    if (!arguments.empty())
        return Outcome::Misused;
    const double atStart = MegabytesInUse();
    double loadTime = 0;
    auto score = LoadLargestSheet(loadTime);
    if (!score)
        return Outcome::Refused;
    ScoreWindow window(std::move(*score));
    const double sheetSize = MegabytesInUse() - atStart;
    if (!cmCreateUndoBuffers(window))
        return Outcome::Refused;

    // Each edit is in another layer, so each has a track to copy.
    const Stopwatch editing;
    for (int edit = 0; edit < kEditCount; ++edit) {
        window.SetSelection(ScoreSelection::Of(LayerColumn(edit % kMaxLayers), edit, edit));
        if (!cmApplyScoreValue(window, edit + 1.0, ParameterID::Cel, false) ||
            !cmChangeUndoBuffer(window))
            return Outcome::Refused;
    }
    const double editTime = editing.Milliseconds() / kEditCount;
    const double copiesSize = MegabytesInUse() - atStart - sheetSize;

    PrintFigures({{"load_ms", loadTime},
                  {"edit_ms", editTime},
                  {"edits_per_load", loadTime / editTime},
                  {"sheet_mb", sheetSize},
                  {"undo_percent", 100 * copiesSize / sheetSize}});
    return Outcome::Done;
}

} // namespace movra
