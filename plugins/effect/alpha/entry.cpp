// mvAlph.mpf: the transparency of a picture made visible.
#include "plugins/common/effect/dialogs/choice_dialog.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/alpha/filter.h"

using namespace movra;

namespace {

// The one setting is the invert flag, off by default.
constexpr int32_t kFixedDefaults[] = {0};

constexpr EffectDescription kAlpha = {.TypeId = kAlphaId,
                                      .Category = {"その他", "Other"},
                                      .Name = {"ｱﾙﾌｧ", "Alpha"},
                                      .Dialog = {"アルファ", "Alpha"},
                                      .FixedDefaults = kFixedDefaults,
                                      .FixedSize = 8,
                                      .SortsLast = true,
                                      .AnswerForNoVariable = 1};

constexpr ChoiceControl kControls[] = {{{"結果を反転する(&I)", "&Invert"}, "invertCheck"}};

// The version line of this dialog is that of its layout.
const ChoiceLayout kLayout = {.Group = {"アルファ設定", "Alpha Setup"},
                              .Controls = kControls,
                              .VersionText = "Version 1.0.1"};

// The two early exits answer 0 and leave the error code as it was; past them, the result is that
// of the image filter.
int AlphaFilter(const EffectPlugInParam& block, int* err)
{
    const FixedFields fixed(block.FixedParams);
    // Field 0 may be read only once the record is known to hold it.
    if (block.Image == 0 || !fixed.Holds(1))
        return 0;
    // Any value but 0 inverts, not just 1.
    return AlphaFilterImage(block.Image, fixed.Get(0) != 0, FilterCalls::Of(block), err);
}

// Pairs the description with its two actions, the filter and the setup dialog. The lambda needs no
// capture, since the description and the layout are objects at namespace scope that last as long
// as the module.
constexpr EffectPlugIn kPlugIn = {kAlpha, AlphaFilter,
                                  [](const EffectPlugInParam& block, int* /*err*/) {
                                      // The dialog's answer is passed on as it is, and the error
                                      // code is left alone.
                                      return RunChoiceDialog(kAlpha, block, kLayout);
                                  }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
