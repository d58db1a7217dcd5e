/*
 * Rewrites a 32-bit image in place from its alpha alone, so the old colours are lost.
 */
#include "plugins/effect/alpha/filter.h"
#include "plugins/common/effect/pixels.h"

namespace movra {

int AlphaFilterImage(MemHandle image, bool invert, const FilterCalls& calls, int* err)
{
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    const FilterProgress progress(kAlphaId, calls);
    for (int y = 0; y < locked.Height(); ++y) {
        for (Argb& pixel : locked.ArgbRow(y)) {
            const auto transparency = uint8_t(255 - pixel.A);
            // With an alpha of 200, the plain result is alpha 200 and grey 55, the inverted one
            // alpha 55 and grey 200.
            pixel = invert ? Argb{transparency, pixel.A, pixel.A, pixel.A}
                           : Argb{pixel.A, transparency, transparency, transparency};
        }
        // Shows activity every 20 rows; the loop asks nothing about cancelling and runs to the
        // last row.
        if (y % 20 == 0)
            progress.ShowBusy();
    }
    return 1;
}

} // namespace movra
