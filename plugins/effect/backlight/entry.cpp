// mvBacklight.mpf: dark parts of a picture turned into light.
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/backlight/dialog.h"
#include "plugins/effect/backlight/filter.h"

using namespace movra;

namespace {

// The effect's single variable, which the filter reads as number 1.
constexpr VariableDescription kVariables[] = {{{"光の強さ", "Intensity"}, 0, 100, 0}};
// Defaults in the order of the fixed record, hilite and then base, both white.
constexpr int32_t kWhiteColors[] = {0x00FFFFFF, 0x00FFFFFF};

constexpr EffectDescription kBacklight = {.TypeId = kBacklightId,
                                          .Category = {"光", "Light"},
                                          .Name = {"透過光", "Backlight"},
                                          .Dialog = {"透過光", "Backlight"},
                                          .Variables = kVariables,
                                          .FixedDefaults = kWhiteColors,
                                          .FixedSize = 8,
                                          .HasParameterMenu = true};

// Unpacks the host's block for the image filter. A missing image, missing values or a record with
// fewer than two fields gives 0 before anything is locked.
int BacklightFilter(const EffectPlugInParam& block, int* err)
{
    const VariableValues values(block.Values);
    const FixedFields fixed(block.FixedParams);
    if (block.Image == 0 || !values || !fixed.Holds(2))
        return 0;
    // Variables are counted from 1 but fixed fields from 0. The fields are passed in reverse,
    // because the record holds the hilite first while GlowColors takes the base first.
    return BacklightFilterImage(block.Image, values.Get(1),
                                {uint32_t(fixed.Get(1)), uint32_t(fixed.Get(0))},
                                FilterCalls::Of(block), err);
}

constexpr EffectPlugIn kPlugIn = {
    kBacklight, BacklightFilter, [](const EffectPlugInParam& block, int* /*err*/) {
        // The colours are the only thing edited here; the intensity is a variable and has no
        // control in this dialog.
        return RunBacklightSetupDialog(kBacklight, {"透過光設定", "Backlight Setup"}, block);
    }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("光の強さ\n", "Intensity\n");
