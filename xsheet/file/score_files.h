// X-sheets between their files and their windows: new, open, save, revert and close. Each answers
// false on a failure, which leaves the pending error, or when the user cancels, which leaves none.
#pragma once

#include "xsheet/score_wnd.h"

#include "core/file/score_file.h"

namespace movra {

/// Opens a window for a sheet that has been read or made, at a place and size, and activates it.
ScoreWnd* OpenScoreWindow(ScoreData score, std::string path, const ScoreWindowValues& place,
                          bool withUndo);

/// Reads a sheet for a window and, if asked, brings its CelBanks up to date with their files. What
/// cannot be found is said at once and taken out, unless a batch must fail for it.
std::optional<ScoreData> cmOpenScoreFile(const std::string& path, ScoreWindowValues* place,
                                         bool loadsCelBanks, OpenMode mode);

/// A window for a new sheet of those settings, or for the sheet of a file.
bool cmCreateNewScore(const ScoreSettings& settings, const std::string& path, bool withUndo);

/// File > New X-sheet: asks for the settings, and offers them again next time.
bool cmNewScore();

/// What File > Open asks for: a sheet, or nothing when the user cancels.
std::optional<std::string> AskForScoreFile();

/// What File > Open Scene Folder asks for: the sheets in a folder, by name. Nothing when the user
/// cancels, or, with the pending error, when the folder has none.
std::optional<std::vector<std::string>> AskForSceneFolder();

/// Into its file, or, for a sheet that has none, as Save As does.
bool cmSaveScore(ScoreWnd& window);
bool cmSaveScoreAs(ScoreWnd& window);

/// Offers to save a modified sheet; false when the user cancels or the save fails.
bool cmAskToSaveScore(ScoreWnd& window);

/// Whether a window may go: not while an export reads it, which beeps.
bool cmMayCloseScore(const ScoreWnd& window);

/// Takes a window away without asking.
void cmCloseScoreWindow(ScoreWnd& window);

/// Reads the sheet's file again in place of its changes, if the user agrees. A sheet whose file
/// cannot be read stays as it is.
bool cmRevertScore(ScoreWnd& window);

} // namespace movra
