// The one clipboard of cells, shared by every open sheet; it is not the desktop's. A cell of the
// camera or of a layer carries its pegbar's frame along.
//
// A command that is refused beeps and counts as done. One that fails changes neither the sheet nor
// the clipboard, unless it is the undo snapshot that fails, and leaves the pending error.
#pragma once

#include "core/edit/column_cells.h"
#include "core/edit/score_window.h"

namespace movra {

/// Where the cells on the clipboard came from.
struct ClipboardRange {
    int Width = 0; ///< In columns; more than 1 only for main tracks of layers.
    int Height = 0;
    int FirstLayer = 0;
    int FirstFrame = 0;
    uint32_t EffectId = 0; ///< 0 unless they are an effect's.
    ColumnOwner Owner = ColumnOwner::Camera;
    TrackKind Kind = TrackKind::Main;
};

enum class CopyMode { Cut, Copy, Clear };

enum class PasteMode {
    /// From the selection's first cell, as far as both it and the clipboard reach.
    Paste,
    /// The whole clipboard at the anchor. What was there moves down, and off the end of the sheet.
    Insert,
    /// Like Paste, but only what the mask names or, of an effect, the parameter that is shown.
    Selective,
};

bool cmCopyColumn(ScoreWindow& window, CopyMode mode);
bool cmPasteColumn(ScoreWindow& window, PasteMode mode, const SelectivePasteMask& mask = {});

/// Whether the clipboard fits the selection: the camera's cells to the camera, any track of a
/// layer to any other, and an effect's to one of the same plug-in.
bool cmCanPasteColumn(const ScoreWindow& window);

bool cmHasClipboardData();
ClipboardRange cmGetClipboardRange();

} // namespace movra
