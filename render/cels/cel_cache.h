// Prepared layer images, kept from frame to frame. They are also the program's reserve of memory:
// whatever runs out of it evicts some, and tries again.
#pragma once

#include "render/cels/cel_image.h"
#include "render/cels/cel_runs.h"

#include <functional>
#include <memory>

namespace movra {

inline constexpr size_t kCelCacheSize = 200;

/// A layer's cels at one frame: merged, smoothed, filtered, and cut down to what is not
/// transparent.
struct LayerImage {
    /// Its runs are counted on up to `threads` threads.
    LayerImage(OwnedHandle image, const MvRect& cropRect, const MvRect& full, int threads = 1)
        : Image(std::move(image)), Lock(Image.Get()), Runs(Lock, threads), CropRect(cropRect),
          FullWidth(full.Right), FullHeight(full.Bottom)
    {}

    OwnedHandle Image;
    LockedImage Lock;
    CelRuns Runs;
    MvRect CropRect; ///< The part of the full image that this one holds.
    int FullWidth;
    int FullHeight;
};

/// An image cannot be evicted while anything but the cache holds it.
using SharedLayerImage = std::shared_ptr<const LayerImage>;

/// How a layer's image is made. The cache never looks at the files themselves.
struct LayerRecipe {
    CelSlots Slots;
    TransparencyMode Transparency = TransparencyMode::WhiteTransparent;
    bool Smoothing = false;
    bool HasEffects = false; ///< Their values change from frame to frame: filtered at each one.
};

/// Empties the cache.
void cmInitCelCache();

inline bool cmIsSameCelKey(const CelSlot& a, const CelSlot& b)
{
    return a == b;
}

/// The cached image, or null.
SharedLayerImage cmFindCelCache(const LayerRecipe& recipe, const ScoreData& score, int frame);

/// Makes the image of a sheet's layer and caches it; null, with a code, when that fails.
SharedLayerImage cmPrepareLayerImage(const LayerRecipe& recipe, const ScoreData& score, int layer,
                                     int frame, int threads, int& err);

/// Evicts one image that is not in use; false when there is none.
bool cmPurgeCelCache();

/// Evicts up to a number of them; false when there was none.
bool PurgeCels(size_t count = kCelCacheSize);

/// Runs `work` from its start again, with more images evicted, while it fails for want of memory.
bool RetryAfterEvicting(const std::function<bool()>& work, int& err);

} // namespace movra
