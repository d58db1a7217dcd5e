#include "render/cels/cel_cache.h"

#include "core/file/paths.h"
#include "core/score/accessors.h"
#include "render/effects/effect_calls.h"
#include "render/smoothing.h"

#include <algorithm>

namespace movra {
namespace {

// What the picture of a nested sheet depends on, besides its file.
struct NestedShot {
    int Frame = kNone;
    RenderQuality Resolution = RenderQuality::Good;

    bool operator==(const NestedShot&) const = default;
};

struct CelCacheEntry {
    LayerRecipe Recipe;
    NestedShot Shot;
    SharedLayerImage Image; ///< Null while the entry is free.
};

// Filling and evicting both take the first entry that will do. So once the cache is full one entry
// turns over and the rest stay, and a loop of more cels than fit still finds most of them.
std::array<CelCacheEntry, kCelCacheSize> cache;

NestedShot ShotOf(const LayerRecipe& recipe, const ScoreData& score, int frame)
{
    if (std::ranges::none_of(recipe.Slots, cmIsScoreFile, &CelSlot::Path))
        return {};
    return {frame, cmGetCompositeInfo(score).Resolution};
}

bool IsEvictable(const CelCacheEntry& entry)
{
    return entry.Image.use_count() == 1;
}

void Store(CelCacheEntry entry)
{
    auto* place = std::ranges::find(cache, nullptr, &CelCacheEntry::Image);
    if (place == cache.end())
        place = std::ranges::find_if(cache, IsEvictable);
    if (place != cache.end())
        *place = std::move(entry);
}

bool ApplyLayerEffects(const ScoreData& score, int layer, int frame, int threads, MemHandle image,
                       int& err)
{
    const ScoreColumn owner = LayerColumn(layer);
    for (int i = 0, count = cmGetEffectList(score, owner).Count(); i < count; ++i) {
        if (!cmApplyEffect(score, EffectColumn(owner, i), frame, threads, image, err))
            return false;
    }
    return true;
}

SharedLayerImage Crop(OwnedHandle image, int& err)
{
    const MvRect full = LockedImage(image.Get()).Bounds();
    const MvRect opaque = cmGetOpaqueRect(LockedImage(image.Get()));
    image = Reframe(std::move(image), opaque, err);
    return image ? std::make_shared<LayerImage>(std::move(image), opaque, full) : nullptr;
}

} // namespace

void cmInitCelCache()
{
    cache.fill({});
}

SharedLayerImage cmFindCelCache(const LayerRecipe& recipe, const ScoreData& score, int frame)
{
    if (recipe.HasEffects)
        return nullptr;
    const NestedShot shot = ShotOf(recipe, score, frame);
    for (const CelCacheEntry& entry : cache) {
        if (entry.Image && entry.Shot == shot && entry.Recipe.Smoothing == recipe.Smoothing &&
            entry.Recipe.Transparency == recipe.Transparency &&
            std::ranges::equal(entry.Recipe.Slots, recipe.Slots, cmIsSameCelKey))
            return entry.Image;
    }
    return nullptr;
}

SharedLayerImage cmPrepareLayerImage(const LayerRecipe& recipe, const ScoreData& score, int layer,
                                     int frame, int threads, int& err)
{
    SharedLayerImage prepared;
    // An effect that runs out of memory may leave its image half filtered, so each try reads
    // afresh.
    const auto prepare = [&] {
        OwnedHandle image = cmLoadLayerImage(recipe.Slots, recipe.Transparency, score, frame, err);
        if (!image || (recipe.Smoothing && !cmSmoothImage(image.Get(), false, err)) ||
            (recipe.HasEffects &&
             !ApplyLayerEffects(score, layer, frame, threads, image.Get(), err)))
            return false;
        prepared = Crop(std::move(image), err);
        if (prepared && !recipe.HasEffects)
            Store({recipe, ShotOf(recipe, score, frame), prepared});
        return prepared != nullptr;
    };
    return RetryAfterEvicting(prepare, err) ? prepared : nullptr;
}

bool cmPurgeCelCache()
{
    auto* entry = std::ranges::find_if(cache, IsEvictable);
    if (entry == cache.end())
        return false;
    *entry = {};
    return true;
}

bool PurgeCels(size_t count)
{
    size_t evicted = 0;
    while (evicted < count && cmPurgeCelCache())
        ++evicted;
    return evicted > 0;
}

bool RetryAfterEvicting(const std::function<bool()>& work, int& err)
{
    // Doubling keeps the tries few, and ends them even if each refills the cache, as a nested sheet
    // does.
    for (size_t count = 1;; count *= 2) {
        err = 0;
        if (Guarded(&err, work))
            return true;
        if (!IsOutOfMemory(err) || count >= 2 * kCelCacheSize || !PurgeCels(count))
            return false;
    }
}

} // namespace movra
