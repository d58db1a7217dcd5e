// mvInvert.mpf: a negative of a picture.
#include "plugins/common/effect/effect_entry.h"
#include "plugins/effect/invert/filter.h"

using namespace movra;

namespace {

constexpr EffectDescription kInvert = {.TypeId = kInvertId,
                                       .Category = {"色調補正", "Tone"},
                                       .Name = {"階調反転", "Invert"},
                                       .Dialog = {"階調反転", "Invert"},
                                       .AnswerForNoVariable = 1};

// It answers 1 even with nothing to filter; a code tells what went wrong.
int InvertFilter(const EffectPlugInParam& block, int* err)
{
    if (block.Image != 0)
        InvertFilterImage(block.Image, FilterCalls::Of(block), err);
    return 1;
}

constexpr EffectPlugIn kPlugIn = {kInvert, InvertFilter, nullptr};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
