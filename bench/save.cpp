/*
 * Times one read and one write of a sheet, from the path in the first argument to the path in the
 * second, and prints both in milliseconds.
 */
#include "bench/report.h"
#include "bench/verbs.h"
#include "core/file/score_file.h"

namespace movra {

Outcome BenchSave(Arguments arguments)
{
    if (arguments.size() != 2)
        return Outcome::Misused;
    ScoreWindowValues window;
    const Stopwatch loading;
    const auto score = cmReadScoreFile(arguments[0], &window, OpenMode::Batch);
    const double loadTime = loading.Milliseconds();

    const Stopwatch saving;
    // When the read fails, the write is never tried and no figures are printed.
    if (!score || !cmWriteScoreFile(*score, arguments[1], window))
        return Outcome::Refused;
    PrintFigures({{"load_ms", loadTime}, {"save_ms", saving.Milliseconds()}});
    return Outcome::Done;
}

} // namespace movra
