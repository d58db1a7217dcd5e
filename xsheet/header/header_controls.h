// The controls in the header band of an X-sheet window: the input panel's button, the sound
// column's triangle, and in each column its name, enable box, fold triangles and header cells.
// Visible columns count from 0.
#pragma once

#include "utility/geometry.h"

#include <QPoint>

namespace movra {

class ScoreWnd;

enum class FoldTriangle { Lower, Upper, Effects };
enum class HeaderCell { CelBank, Pegbar, Parameter };

void cmToggleInputPanel(ScoreWnd& window);
void cmToggleSoundColumn(ScoreWnd& window);
/// A press at a point of an effect's name, which a drag may follow.
void cmClickEffectLayerName(ScoreWnd& window, int column, bool isDouble, QPoint at);
void cmClickEnableBox(ScoreWnd& window, int column, const MvRect& box);
void cmClickFoldTriangle(ScoreWnd& window, int column, FoldTriangle which);
void cmClickHeaderCell(ScoreWnd& window, int column, HeaderCell which);

} // namespace movra
