/*
 * Answers the host's selectors for any effect from its table and its two functions. EffectEntry
 * runs the switch inside EnterPlugIn: questions about the effect, its variables and its fixed
 * defaults are answered by filling the host's block from the description, while the filter and the
 * dialog are calls into the effect. ProductLine words the effect's name for its dialogs and its
 * about box.
 */
#include "plugins/common/effect/effect_entry.h"

#include "plugins/common/effect/parameters.h"
#include "utility/text.h"

namespace movra {
namespace {

constexpr uint16_t kReservedValue = 0x10;
// These two must match the numbers of the entries that MV_DEFINE_PARAMETER_MENUS exports.
constexpr uint32_t kJapaneseMenu = 0x80;
constexpr uint32_t kEnglishMenu = 0x81;

int DescribeEffect(const EffectDescription& description, EffectPlugInParam& block)
{
    const PlugInHeader& header = block.Header;
    block.Header.InterfaceVersion = MV_INTERFACE_VERSION;
    block.TypeId = description.TypeId;
    block.Reserved = kReservedValue;
    block.VariableCount = uint16_t(description.Variables.size());
    block.UsesMask = description.UsesMask;
    block.SortsLast = description.SortsLast;
    block.FixedSize = description.FixedSize;
    // 0 says that there is no menu; it is also the number that ends the exported table.
    block.MenuResource = !description.HasParameterMenu             ? 0
                         : header.Language == MV_LANGUAGE_JAPANESE ? kJapaneseMenu
                                                                   : kEnglishMenu;
    SetFieldText(block.Category, description.Category.For(header));
    SetFieldText(block.Name, description.Name.For(header));
    return 1;
}

int DescribeVariable(const EffectDescription& description, EffectPlugInParam& block)
{
    const uint32_t number = block.VariableNumber;
    // Variables count from 1, so number 1 is Variables[0]. 0 has to be turned away here, since the
    // unsigned subtraction below would wrap around.
    if (number < 1 || number > description.Variables.size())
        return description.AnswerForNoVariable;
    const VariableDescription& variable = description.Variables[number - 1];
    block.Variable.Default = variable.Default;
    block.Variable.Maximum = variable.Maximum;
    block.Variable.Minimum = variable.Minimum;
    SetFieldText(block.Variable.Name, variable.Name.For(block.Header));
    return 1;
}

int FillFixedDefaults(const EffectDescription& description, const EffectPlugInParam& block)
{
    // An effect without fixed parameters has nothing to fill, which counts as success.
    if (description.FixedSize == 0)
        return 1;
    FixedFields fields(block.FixedParams);
    // Set does not check its index, so the size is tested first: three defaults need 12 bytes.
    // Fields beyond the defaults keep what they hold.
    if (!fields.Holds(int(description.FixedDefaults.size())))
        return 0;
    for (size_t i = 0; i < description.FixedDefaults.size(); ++i)
        fields.Set(int(i), description.FixedDefaults[i]);
    return 1;
}

} // namespace

int EffectEntry(const EffectPlugIn& plugIn, uint32_t hostId, int32_t selector,
                EffectPlugInParam* block, int* err)
{
    return EnterPlugIn(hostId, err, [&] {
        switch (selector) {
        case EFFECT_GET_INFORMATION:
            return DescribeEffect(plugIn.Description, *block);
        case EFFECT_GET_VARIABLE_PARAM:
            return DescribeVariable(plugIn.Description, *block);
        case EFFECT_INIT_FIXED_PARAM:
            return FillFixedDefaults(plugIn.Description, *block);
        case EFFECT_SETTING_DIALOG:
            // An effect without a dialog of its own shows the about box, whose answer is 0, the
            // same as that of a cancelled dialog.
            return plugIn.Dialog ? plugIn.Dialog(*block, err)
                                 : RunEffectAboutBox(plugIn.Description, block->Header);
        case EFFECT_DO_FILTER:
            return plugIn.Filter(*block, err);
        default:
            // A selector that is not known here is answered with 1 and leaves *err alone.
            return 1;
        }
    });
}

std::string ProductLine(const EffectDescription& description, const PlugInHeader& header)
{
    const bool isJapanese = header.Language == MV_LANGUAGE_JAPANESE;
    return std::string("Movra ") + description.Dialog.For(header) +
           (isJapanese ? " プラグイン" : " Plug-in");
}

int RunEffectAboutBox(const EffectDescription& description, const PlugInHeader& header)
{
    // The about box's line ends with a blank, as the other plug-ins' do.
    const std::string product = ProductLine(description, header) + " ";
    // The line is already in the header's language, so it serves as both texts of the pair.
    return RunPlugInAboutBox(header, description.Dialog, {product.c_str(), product.c_str()});
}

} // namespace movra
