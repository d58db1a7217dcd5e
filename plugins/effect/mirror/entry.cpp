// mvMirror.mpf: a picture flipped, on the frames where Apply is 1.
#include "plugins/common/effect/dialogs/choice_dialog.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/mirror/filter.h"

using namespace movra;

namespace {

constexpr VariableDescription kVariables[] = {{{"実行", "Apply"}, 1, 1, 0}};
constexpr int32_t kFixedDefaults[] = {int32_t(MirrorDirection::Horizontal)};

constexpr EffectDescription kMirror = {.TypeId = kMirrorId,
                                       .Category = {"変形", "Distort"},
                                       .Name = {"鏡像", "Mirror"},
                                       .Dialog = {"鏡像", "Mirror"},
                                       .Variables = kVariables,
                                       .FixedDefaults = kFixedDefaults,
                                       .FixedSize = 8,
                                       .HasParameterMenu = true};

// The order follows MirrorDirection, Horizontal as 0 and Vertical as 1, which is how MirrorFilter
// reads the fixed field.
constexpr ChoiceControl kControls[] = {{{"水平方向(&H)", "&Horizontal"}, "horizontalRadio"},
                                       {{"垂直方向(&V)", "&Vertical"}, "verticalRadio"}};

const ChoiceLayout kLayout = {
    .Group = {"鏡像設定", "Mirror Setup"}, .Controls = kControls, .IsOneOf = true};

int MirrorFilter(const EffectPlugInParam& block, int* err)
{
    const FixedFields fixed(block.FixedParams);
    const VariableValues values(block.Values);
    // A block without an image, its direction field or its values gets 0, and err is not written
    // on this path.
    if (block.Image == 0 || !fixed.Holds(1) || !values)
        return 0;
    // Only exactly 1 flips. Another value, 0.5 for instance, counts as success and leaves the
    // picture as it is.
    if (values.Get(1) != 1.0)
        return 1;
    // The comparison folds the field to 0 or 1, so that a stored 2 also means Vertical and no
    // value outside the enum reaches the filter.
    return MirrorFilterImage(block.Image, MirrorDirection(fixed.Get(0) != 0),
                             FilterCalls::Of(block), err);
}

// RunChoiceDialog takes no err, so the lambda drops it and supplies the description and the
// layout.
constexpr EffectPlugIn kPlugIn = {kMirror, MirrorFilter,
                                  [](const EffectPlugInParam& block, int* /*err*/) {
                                      return RunChoiceDialog(kMirror, block, kLayout);
                                  }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("実行\n", "Apply\n");
