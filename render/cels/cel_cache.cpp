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

// A layer with effects is filtered afresh at each frame, but what it is filtered from stays: the
// merged and smoothed cels, kept whole, since filters read even the pixels that show nothing.
struct CelCacheEntry {
    LayerRecipe Recipe;
    NestedShot Shot;
    SharedLayerImage Image; ///< The prepared image of a layer without effects.
    std::shared_ptr<const OwnedHandle> Unfiltered; ///< That of a layer with effects.

    bool IsFree() const { return !Image && !Unfiltered; }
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
    return entry.Image.use_count() == 1 || entry.Unfiltered.use_count() == 1;
}

void Store(CelCacheEntry entry)
{
    auto* place = std::ranges::find_if(cache, &CelCacheEntry::IsFree);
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

SharedLayerImage Crop(OwnedHandle image, int threads, int& err)
{
    const MvRect full = LockedImage(image.Get()).Bounds();
    const MvRect opaque = cmGetOpaqueRect(LockedImage(image.Get()));
    image = Reframe(std::move(image), opaque, err);
    return image ? std::make_shared<LayerImage>(std::move(image), opaque, full, threads) : nullptr;
}

bool IsMadeAlike(const CelCacheEntry& entry, const LayerRecipe& recipe, const NestedShot& shot)
{
    return !entry.IsFree() && entry.Recipe.HasEffects == recipe.HasEffects && entry.Shot == shot &&
           entry.Recipe.Smoothing == recipe.Smoothing &&
           entry.Recipe.Transparency == recipe.Transparency &&
           std::ranges::equal(entry.Recipe.Slots, recipe.Slots, cmIsSameCelKey);
}

const CelCacheEntry* FindEntry(const LayerRecipe& recipe, const ScoreData& score, int frame)
{
    const NestedShot shot = ShotOf(recipe, score, frame);
    const auto* entry = std::ranges::find_if(
        cache, [&](const CelCacheEntry& one) { return IsMadeAlike(one, recipe, shot); });
    return entry == cache.end() ? nullptr : entry;
}

// The merged and smoothed cels of a layer with effects, from the cache or made and kept there.
OwnedHandle LoadUnfiltered(const LayerRecipe& recipe, const ScoreData& score, int frame, int& err)
{
    MemHandle copy = 0;
    if (const CelCacheEntry* entry = FindEntry(recipe, score, frame))
        return OwnedHandle(mvImageCopy(&copy, entry->Unfiltered->Get(), &err) ? copy : 0);
    OwnedHandle image = cmLoadLayerImage(recipe.Slots, recipe.Transparency, score, frame, err);
    if (!image || (recipe.Smoothing && !cmSmoothImage(image.Get(), false, err)) ||
        !mvImageCopy(&copy, image.Get(), &err))
        return {};
    // Owned before the cache entry is made, which may run out of memory too.
    OwnedHandle toFilter(copy);
    Store({recipe, ShotOf(recipe, score, frame), nullptr,
           std::make_shared<const OwnedHandle>(std::move(image))});
    return toFilter;
}

} // namespace

void cmInitCelCache()
{
    cache.fill({});
}

SharedLayerImage cmFindCelCache(const LayerRecipe& recipe, const ScoreData& score, int frame)
{
    const CelCacheEntry* entry = recipe.HasEffects ? nullptr : FindEntry(recipe, score, frame);
    return entry ? entry->Image : nullptr;
}

SharedLayerImage cmPrepareLayerImage(const LayerRecipe& recipe, const ScoreData& score, int layer,
                                     int frame, int threads, int& err)
{
    SharedLayerImage prepared;
    // An effect that runs out of memory may leave its image half filtered, so each try reads
    // afresh.
    const auto prepare = [&] {
        OwnedHandle image;
        if (recipe.HasEffects) {
            image = LoadUnfiltered(recipe, score, frame, err);
            if (!image || !ApplyLayerEffects(score, layer, frame, threads, image.Get(), err))
                return false;
        } else {
            image = cmLoadLayerImage(recipe.Slots, recipe.Transparency, score, frame, err);
            if (!image || (recipe.Smoothing && !cmSmoothImage(image.Get(), false, err)))
                return false;
        }
        prepared = Crop(std::move(image), threads, err);
        if (prepared && !recipe.HasEffects)
            Store({recipe, ShotOf(recipe, score, frame), prepared, nullptr});
        return prepared != nullptr;
    };
    return RetryAfterEvicting(prepare, err) ? prepared : nullptr;
}

bool cmPurgeCelCache()
{
    // The whole images of layers with effects go first: they are the largest.
    auto* entry = std::ranges::find_if(
        cache, [](const CelCacheEntry& one) { return one.Unfiltered && IsEvictable(one); });
    if (entry == cache.end())
        entry = std::ranges::find_if(cache, IsEvictable);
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
