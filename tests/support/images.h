// Images for tests.
#pragma once

#include "utility/image/image.h"

#include <vector>

namespace movra {

using Pixels = std::vector<PixelValue>;

/// An image with the pixels given row by row.
OwnedHandle MakeImage(int width, const Pixels& pixels, int bitCount = 32);

/// An image's pixels, row by row.
Pixels PixelsOf(MemHandle image);

} // namespace movra
