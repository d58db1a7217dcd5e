// The entry point of an effect plug-in, written once: each effect describes itself in a table and
// gives a filter and a dialog.
#pragma once

#include "plugin-manager/api/effect_plug_in.h"
#include "plugins/common/skeleton.h"

#include <span>
#include <string>

namespace movra {

struct VariableDescription {
    LocalText Name;
    double Default;
    double Maximum;
    double Minimum;
};

struct EffectDescription {
    uint32_t TypeId;
    LocalText Category;
    LocalText Name;   ///< As the Effects menu lists it.
    LocalText Dialog; ///< The caption of its dialogs, and its name in their product line.
    std::span<const VariableDescription> Variables = {};
    /// The fields that the defaults fill, from the first; the block may be larger.
    std::span<const int32_t> FixedDefaults = {};
    uint32_t FixedSize = 0;
    bool UsesMask = false;
    bool SortsLast = false;
    bool HasParameterMenu = false; ///< It exports MVPARAMETERMENUS.
    /// What a question about a variable parameter that it does not have is answered.
    int AnswerForNoVariable = 0;
};

/// Answers a selector that needs more than the description: EFFECT_SETTING_DIALOG, or
/// EFFECT_DO_FILTER.
using EffectCall = int (*)(const EffectPlugInParam& block, int* err);

struct EffectPlugIn {
    const EffectDescription& Description;
    EffectCall Filter;
    EffectCall Dialog; ///< Null for the about box.
};

/// The body of MVEFFECTENTRY.
int EffectEntry(const EffectPlugIn& plugIn, uint32_t hostId, int32_t selector,
                EffectPlugInParam* block, int* err);

/// Shows the effect's about box, and answers 0.
int RunEffectAboutBox(const EffectDescription& description, const PlugInHeader& header);

/// The line that names the effect in its dialogs: "Movra Noise Plug-in".
std::string ProductLine(const EffectDescription& description, const PlugInHeader& header);

} // namespace movra

/// Defines the entry point of the module for the effect `plugIn`.
#define MV_DEFINE_EFFECT_ENTRY(plugIn)                                                             \
    int MVEFFECTENTRY(uint32_t hostId, int32_t selector, EffectPlugInParam* block, int* err)       \
    {                                                                                              \
        return movra::EffectEntry(plugIn, hostId, selector, block, err);                           \
    }

/// Defines the menus of parameter names that an effect with HasParameterMenu exports: each a text
/// of lines as EffectParameterMenu holds them.
#define MV_DEFINE_PARAMETER_MENUS(japaneseItems, englishItems)                                     \
    extern "C" MV_EXPORT const EffectParameterMenu MVPARAMETERMENUS[] = {                          \
        {0x80, "Dummy", japaneseItems}, {0x81, "Dummy", englishItems}, {0, nullptr, nullptr}}
