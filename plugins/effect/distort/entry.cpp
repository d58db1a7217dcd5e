// mvWave.mpf: a picture bent over the relief of a mask.
#include "plugins/common/effect/effect_entry.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/distort/filter.h"

using namespace movra;

namespace {

// Variables are read by position, counted from 1: Get(2) below takes the intensity from the second
// entry, so reordering these rows would change what the filter reads.
constexpr VariableDescription kVariables[] = {{{"ﾏｽｸ番号", "Mask No."}, 0, 0, 0},
                                              {{"強さ", "Intensity"}, 0, 50, 0}};

constexpr EffectDescription kDistort = {.TypeId = kDistortId,
                                        .Category = {"変形", "Distort"},
                                        .Name = {"ｲﾒｰｼﾞ変形", "Distort"},
                                        .Dialog = {"イメージ変形", "Distort"},
                                        .Variables = kVariables,
                                        .UsesMask = true,
                                        .HasParameterMenu = true};

// The mask number is not read here, because the block already brings the mask as an image. Without
// an image, a mask or usable values the answer is 0, and err stays as it was.
int DistortFilter(const EffectPlugInParam& block, int* err)
{
    const VariableValues values(block.Values);
    if (block.Image == 0 || block.MaskImage == 0 || !values)
        return 0;
    return DistortFilterImage(block.Image, block.MaskImage, values.Get(2), int(block.ThreadCount),
                              FilterCalls::Of(block), err);
}

constexpr EffectPlugIn kPlugIn = {kDistort, DistortFilter, nullptr};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("ﾏｽｸ番号\n\n強さ\n", "Mask No.\n\nIntensity\n");
