// The popup menus that choose a layer, a pegbar, a CelBank or a parameter. Each opens with the
// checked entry under the point, and answers nothing when it is dismissed.
#pragma once

#include "core/score/records.h"

#include <QPoint>

#include <optional>

class QWidget;

namespace movra {

/// The camera and the layers, as column numbers: 0 for the camera. Those on the current pegbar
/// are bold.
std::optional<int> cmPopupLayerMenu(QWidget& owner, const ScoreData& score, QPoint at);

std::optional<int> cmPopupTapMenu(QWidget& owner, const ScoreData& score, QPoint at, int checked);

/// With `withNone`, "=" comes first and stands for kNone.
std::optional<int> cmPopupCelBankMenu(QWidget& owner, const ScoreData& score, QPoint at,
                                      int checked, bool withNone);

/// What a main column can show: the camera's numbering for a camera parameter, else a layer's.
std::optional<ParameterID> cmParameterPopup(QWidget& owner, QPoint at, ParameterID checked);

/// The variable parameters of an effect, counted from 1, as its plug-in's own menu names them in
/// the language the effects were registered in. A plug-in file that cannot be loaded shows the
/// pending error and answers nothing.
std::optional<int> cmPopupEffectValueSelect(QWidget& owner, QPoint at,
                                            const EffectLayerRecord& effect);

} // namespace movra
