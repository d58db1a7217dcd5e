// An export: one sheet or a batch of them, a frame or a run of identical frames at each step of
// the event loop, into files, a movie or a disk recorder.
#pragma once

#include "render/export/export_info.h"

#include <optional>

namespace movra {

class ScoreWindow;

/// What an export begins with, besides its settings.
struct ExportStart {
    ScoreWindow* Window = nullptr;  ///< The sheet, outside a batch.
    std::vector<std::string> Batch; ///< The sheets of a batch, each opened in turn.
    ExportPreferences Preferences;
};

/// Prepares an export: the batch log, the recorder, the file plug-in. A failure leaves the
/// pending error, and closes whatever the call opened.
bool cmInitializeExport(const ExportInfo& info, ExportStart start);

/// Takes one step of the running export. A failure is shown, or in a batch written to the log.
/// A batch step sets the frame range to the whole of the sheet that it opens.
void cmExport(ExportInfo& info);

/// Writes the frames of one step; false on a failure or a cancel, with the pending error.
bool cmExecExport(const ExportInfo& info, bool pulldown);

bool cmIsExportRunning();
bool cmIsBatchExport();

/// Whether the export reads this sheet, which must then stay open.
bool cmIsExportingScore(const ScoreWindow& window);

/// Ends a running export as if it had been cancelled.
void cmCancelExport(const ExportInfo& info);

constexpr bool cmIsInPointFromScore(int hour)
{
    return hour < 0;
}

} // namespace movra
