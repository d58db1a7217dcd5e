// mvNoise.mpf: noise in the red, green and blue or the hue, saturation and value of a picture.
#include "plugins/common/effect/parameters.h"
#include "plugins/effect/noise/dialog.h"
#include "plugins/effect/noise/filter.h"

#include <ctime>

using namespace movra;

namespace {

constexpr VariableDescription kVariables[] = {{{"強さ", "Intensity"}, 0, 500, 0}};
// 63 is 1 + 2 + 4 + 8 + 16 + 32, the six channels together, so either mode starts with its three
// channels on.
constexpr int32_t kFixedDefaults[] = {int32_t(NoiseMode::Rgb), 63};

// FixedSize is that of the two 32-bit fields, mode and channels.
constexpr EffectDescription kNoise = {.TypeId = kNoiseId,
                                      .Category = {"ノイズ", "Noise"},
                                      .Name = {"ﾉｲｽﾞ", "Noise"},
                                      .Dialog = {"ノイズ", "Noise"},
                                      .Variables = kVariables,
                                      .FixedDefaults = kFixedDefaults,
                                      .FixedSize = 8,
                                      .HasParameterMenu = true,
                                      .AnswerForNoVariable = 1};

int NoiseFilter(const EffectPlugInParam& block, int* err)
{
    const FixedFields fixed(block.FixedParams);
    const VariableValues values(block.Values);
    // Get and the fixed fields are read only after this check; a block that fails it gets 0 with
    // no code written here.
    if (block.Image == 0 || !values || !fixed.Holds(2))
        return 0;
    // The intensity loses its fraction, so 0.9 becomes 0 and changes nothing. A mode field other
    // than 0 means Hsv. Seeding with the time in seconds lets the grain vary between frames,
    // though runs within the same second share a seed.
    return NoiseFilterImage(block.Image, int(values.Get(1)), NoiseMode(fixed.Get(0) != 0),
                            fixed.Get(1), uint32_t(std::time(nullptr)), FilterCalls::Of(block),
                            err);
}

constexpr EffectPlugIn kPlugIn = {kNoise, NoiseFilter,
                                  [](const EffectPlugInParam& block, int* err) {
                                      return RunNoiseSetupDialog(kNoise, block, err);
                                  }};

} // namespace

MV_DEFINE_EFFECT_ENTRY(kPlugIn)
MV_DEFINE_PARAMETER_MENUS("強さ\n", "Intensity\n");
