// mvRGB.mpf: red, green and blue.
#include "plugins/common/effect/dialogs/tone_dialog.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/rgb/filter.h"

using namespace movra;

namespace {

// The upper bound comes before the lower one, while kLayout gives its ranges low to high. Both
// lists must agree on the bounds and on the order red, green, blue.
constexpr VariableDescription kVariables[] = {{{"Rﾌｨﾙﾀ", "R Filter"}, 0, 100, -100},
                                              {{"Gﾌｨﾙﾀ", "G Filter"}, 0, 100, -100},
                                              {{"Bﾌｨﾙﾀ", "B Filter"}, 0, 100, -100}};

constexpr EffectDescription kRgb = {.TypeId = kRgbId,
                                    .Category = {"色調補正", "Tone"},
                                    .Name = {"RGBﾌｨﾙﾀ", "RGB Filter"},
                                    .Dialog = {"RGBフィルタ", "RGB Filter"},
                                    .Variables = kVariables,
                                    .HasParameterMenu = true};

const ToneDialogLayout kLayout = {{"RGBフィルタ設定", "RGB Filter Setup"},
                                  {{{{"赤(&R) :", "&Red :"}, "red", {-100, 100}},
                                    {{"緑(&G) :", "&Green :"}, "green", {-100, 100}},
                                    {{"青(&B) :", "&Blue :"}, "blue", {-100, 100}}}}};

int RgbFilter(const EffectPlugInParam& block, int* err)
{
    const VariableValues values(block.Values);
    // A block without an image or values gets 0, and err is not written on this path.
    if (block.Image == 0 || !values)
        return 0;
    // The variables count from 1 and are passed on with their fractions; the dialog works in whole
    // numbers and counts from 0.
    return RgbFilterImage(block.Image, values.Get(1), values.Get(2), values.Get(3), err);
}

int RgbDialog(const EffectPlugInParam& block, int* err)
{
    // The preview goes through the same RgbFilterImage as the final picture, so the two agree for
    // whole values. That function takes no FilterCalls, which is why the lambda has nothing to
    // capture.
    return RunToneDialog(
        kRgb, block, kLayout,
        [](MemHandle image, const std::array<int, 3>& values, int* filterErr) {
            return RgbFilterImage(image, values[0], values[1], values[2], filterErr);
        },
        err);
}

constexpr EffectPlugIn kPlugIn = {kRgb, RgbFilter, RgbDialog};

} // namespace

// The names below follow kVariables in text and order, each ended by a newline, so a variable
// renamed there needs the same change here.
MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("Rﾌｨﾙﾀ\nGﾌｨﾙﾀ\nBﾌｨﾙﾀ\n", "R Filter\nG Filter\nB Filter\n");
