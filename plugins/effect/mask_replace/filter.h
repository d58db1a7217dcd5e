// Mask Replace: the alpha of a picture replaced, or multiplied, by a mask.
#pragma once

#include "utility/image/image.h"

namespace movra {

inline constexpr uint32_t kMaskReplaceId = 0x524C4D4B; // 'RLMK'

struct MaskReplaceOptions {
    bool KeepsOriginal; ///< The alpha is multiplied by the mask rather than replaced.
    bool UsesRgb;       ///< The mask is its grey level, even when it has an alpha.
    bool Inverts;
};

/// Changes the alpha where the image and the mask (24 or 32 bits) overlap. Answers 0 for an image
/// that is not of 32 bits.
int ReplaceMaskFilterImage(MemHandle image, MemHandle mask, const MaskReplaceOptions& options,
                           int* err);

} // namespace movra
