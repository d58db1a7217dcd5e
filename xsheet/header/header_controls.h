// The controls in the header band of an X-sheet window: the input panel's button, the sound
// column's triangle, and in each column its name, enable box, fold triangles and header cells.
// Visible columns count from 0.
#pragma once

#include "core/score/columns.h"
#include "utility/geometry.h"

#include <QPoint>

#include <optional>

namespace movra {

class ScoreWnd;
struct ScoreData;
struct ScoreLayout;

enum class FoldTriangle { Lower, Upper, Effects };
enum class HeaderCell { CelBank, Pegbar, ShownParameter };

/// The controls of a column's header that a click works, from left to right and from the top down.
enum class HeaderControl {
    Name,
    LowerFold,
    Enable,
    UpperFold,
    EffectsFold,
    PegbarCell,
    CelBankCell,
    ParameterCell
};
inline constexpr HeaderControl kHeaderControls[] = {
    HeaderControl::Name,        HeaderControl::LowerFold,    HeaderControl::Enable,
    HeaderControl::UpperFold,   HeaderControl::EffectsFold,  HeaderControl::PegbarCell,
    HeaderControl::CelBankCell, HeaderControl::ParameterCell};

/// Where a control of visible column c takes a click; nothing where the column has no such place.
std::optional<MvRect> HeaderControlRect(const ScoreLayout& layout, const ScoreColumn& column, int c,
                                        HeaderControl control);

/// Whether the column shows the control and a click on it can do something.
bool ShowsHeaderControl(const ScoreData& score, const ScoreColumn& column, HeaderControl control);

/// What a click on the control of visible column c does, or a double click, which only a name
/// tells from a click. Where a drag may follow the mouse's press, the press here is one without it.
void cmPressHeaderControl(ScoreWnd& window, int c, HeaderControl control, bool isDouble);

void cmToggleInputPanel(ScoreWnd& window);
void cmToggleSoundColumn(ScoreWnd& window);
/// A press on an effect's name; a drag may follow the mouse's from the point where it went down.
void cmClickEffectLayerName(ScoreWnd& window, int column, bool isDouble, std::optional<QPoint> at);
void cmClickEnableBox(ScoreWnd& window, int column);
void cmClickFoldTriangle(ScoreWnd& window, int column, FoldTriangle which);
void cmClickHeaderCell(ScoreWnd& window, int column, HeaderCell which);

} // namespace movra
