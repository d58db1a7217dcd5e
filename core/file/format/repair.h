// View state and settings that are out of range are no reason to refuse an animator's work: they
// go back to their defaults.
#pragma once

#include "core/file/score_file.h"

namespace movra {

void Repair(ScoreWindowValues& window);
void Repair(ScoreHeader& header);
void Repair(ScoreData& score);

} // namespace movra
