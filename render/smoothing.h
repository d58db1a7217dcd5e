// Edge smoothing as the renderer applies it, to cels and to whole frames.
#pragma once

#include "utility/memory.h"

namespace movra {

/// Smooths an image of 32 bits in place, with a progress bar. Only a cancel (MVERR_ABORT) can leave
/// it half done.
bool cmSmoothImage(MemHandle image, bool interiorOnly, int& err);

} // namespace movra
