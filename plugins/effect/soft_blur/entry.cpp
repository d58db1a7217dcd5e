// mvSmooth.mpf: a soft blur, repeated.
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/soft_blur/dialog.h"
#include "plugins/effect/soft_blur/filter.h"

#include <algorithm>

using namespace movra;

namespace {

// One pass by default, which is also the lowest count that the dialog accepts.
constexpr int32_t kFixedDefaults[] = {1};

constexpr EffectDescription kSoftBlur = {.TypeId = kSoftBlurId,
                                         .Category = {"ぼかし", "Blur"},
                                         .Name = {"弱ぼかし", "Soft Blur"},
                                         .Dialog = {"弱ぼかし", "Soft Blur"},
                                         .FixedDefaults = kFixedDefaults,
                                         .FixedSize = 8,
                                         .AnswerForNoVariable = 1};

// The count comes from a file, so it is held to what the dialog accepts.
int SoftBlurFilter(const EffectPlugInParam& block, int* err)
{
    const FixedFields fixed(block.FixedParams);
    // The field must be there before Get(0) reads it; without it or an image the answer is 0 and
    // err stays as it was.
    if (block.Image == 0 || !fixed.Holds(1))
        return 0;
    // Only the upper end is held here: 5000 becomes 999. A count of 0 or less passes through, and
    // SoftBlurFilterImage then answers 1 with the image unchanged.
    return SoftBlurFilterImage(block.Image, std::min(fixed.Get(0), kMostSoftBlurPasses),
                               FilterCalls::Of(block), err);
}

// The lambda adds the description, from which the dialog takes its texts.
constexpr EffectPlugIn kPlugIn = {kSoftBlur, SoftBlurFilter,
                                  [](const EffectPlugInParam& block, int* /*err*/) {
                                      return RunSoftBlurSetupDialog(kSoftBlur, block);
                                  }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
