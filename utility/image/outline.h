// The outline of a drawing. Plain C.
#pragma once

#include "utility/image/image.h"

/// Traces, to within a pixel, the border between white paper and everything else, and returns it
/// as a new block, or 0. All numbers in the block are big-endian u16:
///
///   offset 4   the number of polylines; the other bytes up to offset 32 are zero
///   offset 32  each polyline: its number of points, then x and y of each point
MV_API MemHandle mvImageToVector(MemHandle image, int* err);
