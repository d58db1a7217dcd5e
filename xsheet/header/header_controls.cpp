#include "xsheet/header/header_controls.h"

#include "xsheet/score_wnd.h"

namespace movra {

// Until the controls have their own behaviour, a click on them changes nothing.

void cmToggleInputPanel(ScoreWnd& /*window*/) {}

void cmToggleSoundColumn(ScoreWnd& /*window*/) {}

void cmClickEffectLayerName(ScoreWnd& /*window*/, int /*column*/, bool /*isDouble*/) {}

void cmClickEnableBox(ScoreWnd& /*window*/, int /*column*/, const MvRect& /*box*/) {}

void cmClickFoldTriangle(ScoreWnd& /*window*/, int /*column*/, FoldTriangle /*which*/) {}

void cmClickHeaderCell(ScoreWnd& /*window*/, int /*column*/, HeaderCell /*which*/) {}

} // namespace movra
