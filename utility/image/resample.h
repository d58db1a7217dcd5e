// Copying an image at another size. Plain C.
#pragma once

#include "utility/image/image.h"

typedef enum MvResampleMode {
    /// Blends neighbouring pixels linearly; for finished pictures.
    MV_RESAMPLE_SMOOTH,
    /// Averages the area that a pixel covers, which keeps a small picture crisp; for thumbnails.
    MV_RESAMPLE_AREA
} MvResampleMode;

/// Stretches a box of `source`, which must lie inside it, over a box of another image. Each
/// channel is filtered by itself, the depths may differ, and at equal sizes the copy is exact.
MV_API int mvImageChangeResolution(MemHandle image, int32_t x, int32_t y, int32_t width,
                                   int32_t height, MemHandle source, int32_t sourceX,
                                   int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                                   MvResampleMode mode, int* err);
