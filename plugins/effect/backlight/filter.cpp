/*
 * Replaces each pixel of a 32-bit image in place with its glow, which depends on no other pixel.
 */
#include "plugins/effect/backlight/filter.h"

#include "plugins/common/effect/pixels.h"

namespace movra {

int BacklightFilterImage(MemHandle image, double intensity, const GlowColors& colors,
                         const FilterCalls& calls, int* err)
{
    *err = 0;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;

    return FilterProgress(kBacklightId, calls).ForEachRow(locked.Height(), err, [&](int y) {
        // At intensity 0.5 an opaque black pixel gets r = 0.5 and alpha 127, while an opaque white
        // one is cleared.
        for (Argb& pixel : locked.ArgbRow(y))
            pixel = GlowPixel(pixel, intensity, colors);
    });
}

} // namespace movra
