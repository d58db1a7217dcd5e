// The small pictures of the X-sheet, which the Stage, the Z-view and the dialogs draw too.
#pragma once

#include "xsheet/draw/cell_text.h"
#include "xsheet/draw/colors.h"

#include "utility/geometry.h"

class QPainter;
class QString;

namespace movra {

/// A key's symbol in a cell's mark part, on a background; in-betweens have a line down the middle
/// if `showLine` is set.
void cmDrawKeyframeMark(QPainter& painter, const MvRect& rect, MarkKind kind, bool showLine,
                        ColorRef background);

/// A rounded box with a name in it.
void cmDrawHeaderCell(QPainter& painter, const MvRect& rect, const QString& text,
                      const ScoreColors& colors);

/// Whether a layer or an effect takes part.
void cmDrawEnableBox(QPainter& painter, const MvRect& rect, bool enabled,
                     const ScoreColors& colors);

enum class FoldKind { Lower, Upper, Effects, Sound };

/// The triangle that shows or hides a track. That of an owner's effects is drawn in the effects'
/// colours only when it has some.
void cmDrawFoldTriangle(QPainter& painter, const MvRect& rect, FoldKind kind, bool shown,
                        bool hasEffects, const ScoreColors& colors);

/// The flag of frame marker `index` in the marker strip of row r, or none for -1.
void cmDrawMarker(QPainter& painter, int row, int index, const ScoreColors& colors);

/// The input panel's button at rest (step 0) or in one of the seven steps of its opening.
void cmDrawInputPanelButton(QPainter& painter, const MvRect& rect, int step, bool panelShown,
                            const ScoreColors& colors);

} // namespace movra
