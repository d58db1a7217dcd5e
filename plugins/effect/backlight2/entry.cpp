// mvBacklight2.mpf: light that spills over the edges of a picture.
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/backlight/dialog.h"
#include "plugins/effect/backlight2/filter.h"

using namespace movra;

namespace {

// The order fixes the numbers by which the filter reads them: intensity is 1, extension is 2.
constexpr VariableDescription kVariables[] = {{{"光の強さ", "Intensity"}, 0, 100, 0},
                                              {{"広がり", "Extension"}, 0, 100, 0}};
// Hilite and then base, the same layout as in the Backlight effect, which the shared dialog relies
// on.
constexpr int32_t kWhiteColors[] = {0x00FFFFFF, 0x00FFFFFF};

constexpr EffectDescription kBacklight2 = {.TypeId = kBacklight2Id,
                                           .Category = {"光", "Light"},
                                           .Name = {"透過光2", "Backlight2"},
                                           .Dialog = {"透過光２", "Backlight2"},
                                           .Variables = kVariables,
                                           .FixedDefaults = kWhiteColors,
                                           .FixedSize = 8,
                                           .HasParameterMenu = true};

// Checks the image, the values and both colour fields before unpacking them, and answers 0 if one
// is missing.
int Backlight2Filter(const EffectPlugInParam& block, int* err)
{
    const VariableValues values(block.Values);
    const FixedFields fixed(block.FixedParams);
    if (block.Image == 0 || !values || !fixed.Holds(2))
        return 0;
    // The extension is cut to a whole number of blur passes: 2.9 gives 2, and 0.9 gives 0, which
    // leaves the wide part of the mask unblurred. As the record holds the hilite first, the two
    // colours are swapped to fit GlowColors.
    return Backlight2FilterImage(block.Image, values.Get(1), int(values.Get(2)),
                                 {uint32_t(fixed.Get(1)), uint32_t(fixed.Get(0))},
                                 FilterCalls::Of(block), err);
}

constexpr EffectPlugIn kPlugIn = {
    kBacklight2, Backlight2Filter, [](const EffectPlugInParam& block, int* /*err*/) {
        // Borrows the Backlight dialog with this effect's own description and title; it edits the
        // colours alone, not the intensity or the extension.
        return RunBacklightSetupDialog(kBacklight2, {"透過光２設定", "Backlight2 Setup"}, block);
    }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("光の強さ\n広がり\n", "Intensity\nSpillover\n");
