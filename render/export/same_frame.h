// Whether two frames of a sheet are the same picture, so that an export can write it once.
#pragma once

#include "core/score/records.h"

namespace movra {

/// True when everything that the picture depends on is equal. A frame that motion blur or a
/// nested sheet draws from other frames is never the same as another.
bool cmIsSameFrame(const ScoreData& score, int frameA, int frameB);

} // namespace movra
