// The Frame, Layer, Pegbar and CelBank commands, once their dialog is confirmed. Each is refused at
// the sheet's limits, answering true with nothing changed; false is a failure, whose error is
// pending, and leaves the sheet as it was.
#pragma once

#include "core/edit/score_window.h"

#include <string>
#include <string_view>

namespace movra {

struct FrameInsertInfo {
    int Count = 1;
    bool Before = true; ///< Of the current frame; else after it.
};

struct FrameDeleteInfo {
    int Count = 1;
};

struct TapInsertInfo {
    std::string Name;
    bool Before = false; ///< Of the current pegbar; else after it.
    ColorRef Color = 0x0000FF;
};

struct CelBankInsertInfo {
    std::string Name;
    bool Before = false;
};

/// Inserts frames at the current one, as many as the sheet still takes. The selection goes back to
/// the camera's first frame.
bool cmInsertFrame(ScoreWindow& window, const FrameInsertInfo& info);

/// Deletes frames from the current one on; the frames at the end take default values.
bool cmDeleteFrame(ScoreWindow& window, const FrameDeleteInfo& info);

/// A layer after the current one, or first when the camera is current.
bool cmInsertLayer(ScoreWindow& window, std::string_view name);
bool cmDeleteLayer(ScoreWindow& window);

/// Renames the camera (column 0) or a layer (its number plus 1).
bool cmRenameLayer(ScoreWindow& window, int column, std::string_view name);

bool cmInsertTap(ScoreWindow& window, const TapInsertInfo& info);

/// Deletes the current pegbar, once the user agrees for each column that it carries. Those columns
/// go to the last pegbar that is left.
bool cmDeleteTap(ScoreWindow& window);
bool cmRenameTap(ScoreWindow& window, int tap, std::string_view name);

bool cmInsertCelBankCommand(ScoreWindow& window, const CelBankInsertInfo& info);

/// Deletes the current CelBank, once the user agrees for each track that uses it. Those tracks go
/// to the last CelBank that is left.
bool cmDeleteCelBank(ScoreWindow& window);
bool cmRenameCelBank(ScoreWindow& window, int celBank, std::string_view name);

} // namespace movra
