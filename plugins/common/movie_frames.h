// Between the host's images and a movie's frames.
#pragma once

#include "platform/movie_file.h"
#include "utility/image/image.h"

#include <vector>

namespace movra {

/// A frame of 32 bits, whose storage `buffer` holds when the image has 24: then pure white is
/// transparent and every other colour opaque.
MoviePicture PictureWithAlpha(const LockedImage& image, std::vector<uint8_t>& buffer);

/// The image's own pixels, of either depth.
MoviePicture PictureOf(const LockedImage& image);

/// A new image of 24 or 32 bits from a frame of 4 bytes a pixel, alpha first; 0 on failure.
MemHandle ImageFromFrame(const std::vector<uint8_t>& argb, int width, int height, int bitCount,
                         int* err);

/// The end of the `count`th frame on a time scale, rounded from the running total so that
/// frames of a rate that does not divide the scale add up to the movie's true length.
int64_t FrameTime(int64_t count, int framesPerSecond, int timeScale);

} // namespace movra
