// mvSmoothing.mpf: edge smoothing as an effect, for one layer or the camera.
#include "plugins/common/effect/dialogs/choice_dialog.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/smoothing/filter.h"

using namespace movra;

namespace {

// The single field is the interior-only switch; the default 0 also smooths edges that border on
// white or transparency.
constexpr int32_t kFixedDefaults[] = {0};

constexpr EffectDescription kSmoothing = {.TypeId = kSmoothingId,
                                          .Category = {"その他", "Other"},
                                          .Name = {"ｽﾑｰｼﾞﾝｸﾞ", "Smoothing"},
                                          .Dialog = {"スムージング", "Smoothing"},
                                          .FixedDefaults = kFixedDefaults,
                                          .FixedSize = 8,
                                          .SortsLast = true};

constexpr ChoiceControl kControls[] = {
    {{"エッジにスムージングをかけない(&I)", "&Interior-Edge Smoothing Only"}, "interiorCheck"}};

const ChoiceLayout kLayout = {.Group = {"スムージング設定", "Smoothing Setup"},
                              .Controls = kControls};

int SmoothingFilter(const EffectPlugInParam& block, int* err)
{
    const FixedFields fixed(block.FixedParams);
    // Holds(1) has to pass before Get(0) may read the field. A block without the field or an image
    // answers 0, with err left as it came.
    if (block.Image == 0 || !fixed.Holds(1))
        return 0;
    // Exactly 1 turns the switch on; another stored value counts as off.
    return SmoothingFilterImage(block.Image, fixed.Get(0) == 1, FilterCalls::Of(block), err);
}

// The lambda supplies kSmoothing and kLayout, which the block does not carry. It reads kLayout
// only when the dialog runs, so kLayout need not be constexpr.
constexpr EffectPlugIn kPlugIn = {kSmoothing, SmoothingFilter,
                                  [](const EffectPlugInParam& block, int* /*err*/) {
                                      return RunChoiceDialog(kSmoothing, block, kLayout);
                                  }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
