// mvHSV.mpf: hue, saturation and value.
#include "plugins/common/effect/dialogs/tone_dialog.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/hsv/filter.h"

using namespace movra;

namespace {

// After the name, the upper bound stands before the lower one, the reverse of the low-to-high
// ranges in kLayout. HsvFilter reads the variables in this order.
constexpr VariableDescription kVariables[] = {{{"Hﾌｨﾙﾀ", "H Filter"}, 0, 180, -180},
                                              {{"Sﾌｨﾙﾀ", "S Filter"}, 0, 100, -100},
                                              {{"Vﾌｨﾙﾀ", "V Filter"}, 0, 100, -100}};

constexpr EffectDescription kHsv = {.TypeId = kHsvId,
                                    .Category = {"色調補正", "Tone"},
                                    .Name = {"HSVﾌｨﾙﾀ", "HSV Filter"},
                                    .Dialog = {"ＨＳＶフィルタ", "HSV Filter"},
                                    .Variables = kVariables,
                                    .HasParameterMenu = true};

// These ranges repeat the bounds of kVariables, so a bound changed in one place has to change in
// the other.
const ToneDialogLayout kLayout = {{"ＨＳＶフィルタ設定", "HSV Filter Setup"},
                                  {{{{"色相(&H) :", "&H :"}, "hue", {-180, 180}},
                                    {{"彩度(&S) :", "&S :"}, "saturation", {-100, 100}},
                                    {{"明度(&V) :", "&V :"}, "value", {-100, 100}}}}};

// It answers 1 whatever the filter did; the code tells a refusal or a cancel.
int HsvFilter(const EffectPlugInParam& block, int* err)
{
    if (block.Image == 0)
        return 1;
    // Variables are numbered from 1, whereas the dialog's array starts at 0: the hue is
    // values.Get(1) here and values[0] in HsvDialog.
    const VariableValues values(block.Values);
    HsvFilterImage(block.Image, values.Get(1), values.Get(2), values.Get(3), FilterCalls::Of(block),
                   err);
    return 1;
}

int HsvDialog(const EffectPlugInParam& block, int* err)
{
    // The dialog passes on the block's abort call but asks for no busy cursor. The lambda below
    // holds calls by reference, so it must not be kept once HsvDialog has returned.
    const FilterCalls calls = {.Abort = block.Abort, .ShowsBusyCursor = false};
    return RunToneDialog(
        kHsv, block, kLayout,
        [&](MemHandle image, const std::array<int, 3>& values, int* filterErr) {
            return HsvFilterImage(image, values[0], values[1], values[2], calls, filterErr);
        },
        err);
}

constexpr EffectPlugIn kPlugIn = {kHsv, HsvFilter, HsvDialog};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("Hﾌｨﾙﾀ\nSﾌｨﾙﾀ\nVﾌｨﾙﾀ\n", "H Filter\nS Filter\nV Filter\n");
