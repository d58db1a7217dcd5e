// Drawing into images and masks. What falls outside is left out. Plain C, and as thread-safe as
// images are.
#pragma once

#include "utility/image/image.h"

/// Makes an image transparent white, or sets every bit of a mask.
MV_API void mvImageErase(MemHandle image);

MV_API void mvImageBoxFill(MemHandle image, int32_t x, int32_t y, int32_t width, int32_t height,
                           PixelValue value);

/// Draws a line, both ends included, with a square pen that hangs right and down from each point.
MV_API void mvImageLine(MemHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t penWidth, PixelValue value);

/// Inverts the colour of the pixels that mvImageLine would draw, so that a second call undoes it.
MV_API void mvXorImageLine(MemHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           int32_t penWidth);

/// Copies to (x, y) as much of a block of another image as that image has. The depths may differ.
MV_API int mvImageCopyEx(MemHandle image, int32_t x, int32_t y, MemHandle source, int32_t sourceX,
                         int32_t sourceY, int32_t width, int32_t height, int* err);
