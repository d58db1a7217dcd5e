// mvReplaceMask.mpf: a picture's transparency taken from a mask.
#include "plugins/common/effect/dialogs/choice_dialog.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/mask_replace/filter.h"

using namespace movra;

namespace {

// The filter only asks that the values be present; the mask itself comes in as block.MaskImage.
constexpr VariableDescription kVariables[] = {{{"ﾏｽｸ番号", "Mask No."}, 0, 0, 0}};
// The block has a fourth field, which is the host's.
constexpr int32_t kFixedDefaults[] = {1, 1, 0};

// FixedSize covers four 32-bit fields, 4 * 4 = 16 bytes, one more than kFixedDefaults fills. By
// those defaults the original alpha counts, the mask is read as a grey level and nothing is
// inverted.
constexpr EffectDescription kMaskReplace = {.TypeId = kMaskReplaceId,
                                            .Category = {"合成", "Composite"},
                                            .Name = {"ﾏｽｸ置き換え", "Mask Replace"},
                                            .Dialog = {"マスク置き換え", "Mask Replace"},
                                            .Variables = kVariables,
                                            .FixedDefaults = kFixedDefaults,
                                            .FixedSize = 16,
                                            .UsesMask = true,
                                            .HasParameterMenu = true};

// Listed in the order of the fixed fields that MaskReplaceFilter reads: field 0 keeps the original
// alpha, field 1 takes the grey level, field 2 inverts.
constexpr ChoiceControl kControls[] = {
    {{"元のマスクを考慮する(&O)", "&Original Mask"}, "originalCheck"},
    {{"&RGB面をマスクとする", "Use &RGB Mask"}, "rgbCheck"},
    {{"マスクを反転させる(&I)", "&Invert Mask"}, "invertCheck"}};

const ChoiceLayout kLayout = {.Group = {"マスク置き換え設定", "Mask Replace Setup"},
                              .Controls = kControls};

int MaskReplaceFilter(const EffectPlugInParam& block, int* err)
{
    const FixedFields fixed(block.FixedParams);
    const VariableValues values(block.Values);
    // Three fields are enough, since the fourth is not read here. A block that lacks the image,
    // the mask, the values or these fields gets 0, and err is not written on this path.
    if (block.Image == 0 || block.MaskImage == 0 || !values || !fixed.Holds(3))
        return 0;
    return ReplaceMaskFilterImage(block.Image, block.MaskImage,
                                  {fixed.Get(0) != 0, fixed.Get(1) != 0, fixed.Get(2) != 0}, err);
}

constexpr EffectPlugIn kPlugIn = {kMaskReplace, MaskReplaceFilter,
                                  [](const EffectPlugInParam& block, int* /*err*/) {
                                      return RunChoiceDialog(kMaskReplace, block, kLayout);
                                  }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("ﾏｽｸ番号\n", "Mask No.\n");
