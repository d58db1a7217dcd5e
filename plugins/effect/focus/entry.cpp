// mvFocus.mpf: a blur whose radius may be fractional, and so can be animated smoothly.
#include "plugins/common/effect/effect_entry.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/focus/filter.h"

using namespace movra;

namespace {

// The only variable, read below as Get(1); it sets the blur radius in pixels.
constexpr VariableDescription kVariables[] = {{{"ﾌｫｰｶｽ値", "Lens"}, 0, 100, 0}};

constexpr EffectDescription kFocus = {.TypeId = kFocusId,
                                      .Category = {"ぼかし", "Blur"},
                                      .Name = {"ﾌｫｰｶｽ", "Focus"},
                                      .Dialog = {"フォーカス", "Focus"},
                                      .Variables = kVariables,
                                      .HasParameterMenu = true};

int FocusFilter(const EffectPlugInParam& block, int* err)
{
    const VariableValues values(block.Values);
    if (block.Image == 0 || !values)
        return 0;
    // The value goes on as a double, because its fraction sets the weight of the outermost taps:
    // 2.4 gives a radius of 3 whose edge weighs 40 against 100 inside. A value of 0 answers 1 and
    // leaves the picture alone.
    return FocusFilterImage(block.Image, values.Get(1), FilterCalls::Of(block), err);
}

constexpr EffectPlugIn kPlugIn = {kFocus, FocusFilter, nullptr};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("ﾌｫｰｶｽ値\n", "Lens\n");
