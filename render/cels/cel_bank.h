// Filling CelBanks from files. A failure has a code, which the command that asked reports; the
// undo snapshot and refreshing the windows are that command's too.
#pragma once

#include "core/edit/score_window.h"

namespace movra {

/// The preferences that decide which cels get a thumbnail.
struct ThumbnailOptions {
    bool DoesLoadThumbnail = true;
    bool DoesCreateAndSaveCelThumbnail = true; ///< For a file that holds none.
    bool DoesCreateMovieThumbnail = false;
};

/// What the user chose in the import dialog.
struct CelSource {
    std::string Path;
    /// Counted from 1: one of the plug-ins that read, then all of them, and then X-sheets.
    uint32_t FileType = 1;
    bool SelectOne = false; ///< Or else every still image of that type in the file's folder.
};

/// Replaces a CelBank's cels by still images, in the order of their names, or by the frames of a
/// movie or an X-sheet. A failure or a cancel changes nothing. A file that its plug-in refuses
/// leaves a message pending, even when the rest of its folder is imported.
bool cmLoadCelBank(ScoreWindow& window, int celBank, const CelSource& source,
                   const ThumbnailOptions& options, int& err);

/// Reads every cel's size and thumbnail again, and drops the cels that can no longer be read.
/// A failure or a cancel changes nothing. With no cels it answers false and no code.
bool cmReloadCelBank(ScoreWindow& window, int celBank, const ThumbnailOptions& options, int& err);

/// The same for a sheet that is being opened. Here one cel that cannot be read is a failure, and a
/// failure empties the CelBank.
bool cmScoreLoadCelBank(ScoreData& score, int celBank, const ThumbnailOptions& options, int& err);

/// Takes a CelBank's cels away.
void cmFreeCelBankCels(ScoreWindow& window, int celBank);

} // namespace movra
