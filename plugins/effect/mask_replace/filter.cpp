/*
 * Walks the area that the picture and the mask share from (0, 0), makes a level of 0..255 from
 * each mask pixel and stores it as the picture's alpha, alone or multiplied by the old one, while
 * the colours and the alpha outside that area stay.
 */
#include "plugins/effect/mask_replace/filter.h"
#include "plugins/common/effect/pixels.h"

#include <algorithm>

namespace movra {

int ReplaceMaskFilterImage(MemHandle image, MemHandle mask, const MaskReplaceOptions& options,
                           int* err)
{
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;
    const LockedImage lockedMask(mask);
    if (!lockedMask)
        return Fail(err, MVERR_OUT_OF_MEMORY);
    const int bytes = lockedMask.BytesPerPixel();
    if (bytes < 3)
        return Fail(err, MVERR_UNSUPPORTED);

    const ImageChannels channel = mvGetChannel(bytes);
    // A 24-bit mask has no alpha, so its grey level is used whatever UsesRgb says.
    const bool readsAlpha = bytes == 4 && !options.UsesRgb;
    const int width = std::min(locked.Width(), lockedMask.Width());
    const int height = std::min(locked.Height(), lockedMask.Height());
    for (int y = 0; y < height; ++y) {
        const std::span<Argb> row = locked.ArgbRow(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* m = lockedMask.Pixel(x, y);
            int value = readsAlpha ? m[channel.Alpha]
                                   : (m[channel.Red] + m[channel.Green] + m[channel.Blue]) / 3;
            if (options.Inverts)
                value = 255 - value;
            uint8_t& alpha = row[size_t(x)].A;
            // When multiplied, a level of 128 turns an alpha of 200 into 128 * 200 / 255 = 100.
            if (!options.KeepsOriginal)
                alpha = uint8_t(value);
            else if (alpha != 0)
                alpha = uint8_t(value * alpha / 255);
        }
    }
    return 1;
}

} // namespace movra
