/*
 * Runs the real export over a whole sheet and prints the time per frame. BenchExport parses the
 * options, looks up the plug-in's index, loads the sheet and refuses one that fails the nesting
 * check, and only then fills in the export's settings. The export is started once and then driven
 * by repeated calls until it stops running. The loop ends in the same way after a failure, so the
 * pending error decides the outcome.
 */
#include "bench/report.h"
#include "bench/verbs.h"
#include "core/file/nesting_check.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/run.h"
#include "utility/file/path.h"
#include "utility/text.h"

#include <cstdio>

namespace movra {
namespace {

struct ExportOptions {
    std::string Format;
    std::string Folder;
};

std::optional<ExportOptions> ParseOptions(Arguments words)
{
    ExportOptions options;
    // Words are taken in pairs, and a later pair overrides an earlier one of the same name. An odd
    // word at the end stays in `words`, so the test for emptiness below refuses it.
    for (; words.size() >= 2; words = words.subspan(2)) {
        if (words[0] == "--format")
            options.Format = words[1];
        else if (words[0] == "--out" && !words[1].empty())
            options.Folder = words[1];
        else
            return std::nullopt;
    }
    const bool isKnown =
        options.Format == "DRS" || options.Format == "MOV" || options.Format == "AVI";
    return words.empty() && isKnown && !options.Folder.empty() ? std::optional(options)
                                                               : std::nullopt;
}

// The index that the Export dialog would show for the format, counted from 1.
std::optional<int> FindFormat(const std::string& extension)
{
    int err = 0;
    uint32_t index = 0;
    // The lookup goes by file name, so a made-up name carries the extension: DRS is asked for as
    // x.DRS.
    if (!mvGetFilePlugInIndex(("x." + extension).c_str(), FPCAP_WRITE, &index, &err)) {
        std::fprintf(stderr, "No plug-in writes %s files.\n", extension.c_str());
        return std::nullopt;
    }
    return static_cast<int>(index);
}

} // namespace

// Every frame at the camera's size, with the plug-in's own compression and the sheet's sound.
Outcome BenchExport(Arguments arguments)
{
    const auto options = arguments.empty() ? std::nullopt : ParseOptions(arguments.subspan(1));
    if (!options)
        return Outcome::Misused;
    const auto format = FindFormat(options->Format);
    auto score = format ? cmReadScoreFile(arguments[0], nullptr, OpenMode::Batch) : std::nullopt;
    if (!score)
        return Outcome::Refused;
    ScoreWindow window(std::move(*score), arguments[0]);
    if (!cmCheckNestingLoopAndSetErrorID(window))
        return Outcome::Refused;
    const int frameCount = cmGetScoreHeader(cmGetScoreWndInfo(window).Score).FrameCount;

    ExportInfo info = cmDefaultExportInfo();
    info.FileFormat = *format;
    info.Folders[0].Path = options->Folder;
    info.Width = info.Height = kCameraSize;
    info.DoesntExportSameImage = false;
    info.DoesExportSound = true;
    // Frames count from 0 here, so a sheet of 96 frames ends at 95.
    info.EndFrame = frameCount - 1;
    info.DoesUseCompositeDlg = false;
    ExportStart start;
    start.Window = &window;
    start.Preferences.AlertMode = 0;
    // The clock starts before the set-up, so each frame's figure also holds a share of that.
    const Stopwatch exporting;
    if (!cmInitializeExport(info, std::move(start)))
        return Outcome::Refused;
    while (cmIsExportRunning())
        cmExport(info);
    // A failure has been told by the export itself.
    if (cmGetErrorID() != Message::None)
        return Outcome::Refused;
    PrintFigures({{"frames", frameCount}, {"ms_per_frame", exporting.Milliseconds() / frameCount}});
    return Outcome::Done;
}

} // namespace movra
