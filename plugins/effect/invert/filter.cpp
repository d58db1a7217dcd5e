/*
 * Replaces the red, green and blue of the visible pixels by 255 minus their value, in place, so
 * that 200 becomes 55 and a second run restores the picture.
 */
#include "plugins/effect/invert/filter.h"

namespace movra {

void InvertFilterImage(MemHandle image, const FilterCalls& calls, int* err)
{
    const LockedImage locked(image);
    if (!locked) {
        Fail(err, MVERR_OUT_OF_MEMORY);
        return;
    }
    // Unlike a failed lock, this writes no code.
    if (locked.BitCount() != 32)
        return;
    const FilterProgress progress(kInvertId, calls);
    for (int y = 0; y < locked.Height(); ++y) {
        for (Argb& pixel : locked.ArgbRow(y))
            if (pixel.A != 0)
                pixel = {pixel.A, uint8_t(255 - pixel.R), uint8_t(255 - pixel.G),
                         uint8_t(255 - pixel.B)};
        progress.ShowBusy();
    }
}

} // namespace movra
