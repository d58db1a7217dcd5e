// X-sheet files (.tsf). What the readers return is a valid sheet, whatever the file held.
#pragma once

#include "core/score/records.h"

#include <optional>
#include <string>

namespace movra {

/// Where the sheet's window was, and how many columns and frames it showed.
struct ScoreWindowValues {
    int PosX = 0;
    int PosY = 0;
    int HViewLine = 5;
    int VViewLine = 24;

    bool operator==(const ScoreWindowValues&) const = default;
};

/// Whether the user can be asked to give up an effect that has no fitting plug-in.
enum class OpenMode { Interactive, Batch };

/// Reads a file of any version that this program knows; a failure leaves the pending error, unless
/// the user chose it, and the code of its step in `reason`. The pointers may be null, and a legacy
/// file leaves `window` as it was.
std::optional<ScoreData> cmReadScoreFile(const std::string& path, ScoreWindowValues* window,
                                         OpenMode mode, int* reason = nullptr);

/// Replaces a file by the sheet. If that cannot be done, or the sheet has something that the
/// format cannot hold, the file stays as it was and the pending error is left.
bool cmWriteScoreFile(const ScoreData& score, const std::string& path,
                      const ScoreWindowValues& window);

// The steps of reading. They answer nothing and a code when they fail: MVERR_ABORT when an effect
// was not given up, and 0, with Message::WrongVersion pending, for a version that is not known.

std::optional<int16_t> cmReadScoreVersion(const std::string& path, int& err);

/// Read a file of the current layout, or of versions 2009 and 2010.
std::optional<ScoreData> cmLoadScoreData(const std::string& path, ScoreWindowValues* window,
                                         OpenMode mode, int& err);
std::optional<ScoreData> cmLoad41ScoreData(const std::string& path, OpenMode mode, int& err);

/// Reads only the header, of either kind of file.
std::optional<ScoreHeader> cmReadScoreHeaderFromFile(const std::string& path, int& err);

} // namespace movra
