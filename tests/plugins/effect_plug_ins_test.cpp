// The shipped effects as the host sees them: their catalogue and their selectors.
#include "plugins/common/effect/parameters.h"
#include "tests/plugins/shipped_effect.h"
#include "tests/support/fakes.h"
#include "tests/support/images.h"
#include "utility/bytes.h"
#include "utility/text.h"

#include <gmock/gmock.h>

#include <cstring>

namespace movra {
namespace {

using testing::ElementsAre;

// What the host should learn about one effect. File finds the module and TypeId the entry in the
// host. FixedDefaults lists the fixed block's bytes in hex and has to match FixedSize, four bytes
// to a group; it is empty where the size is 0.
struct Catalogue {
    const char* File;
    const char* TypeId;
    const char* English;
    const char* Japanese;
    const char* Category;
    int VariableCount;
    bool UsesMask;
    bool SortsLast;
    uint32_t FixedSize;
    // Zero means that the effect has no menu of parameters; the tests then expect none exported
    // either.
    uint32_t Menu; ///< In English.
    const char* FixedDefaults;
};

// The host's effect count is compared with the length of this table, so a newly shipped effect
// needs a row here. The order of the rows doesn't matter, as each is looked up by its type.
const Catalogue kShipped[] = {
    {"mvNoise", "NOIS", "Noise", "ﾉｲｽﾞ", "Noise", 1, false, false, 8, 0x81, "00000000 0000003F"},
    {"mvHSV", "HSVF", "HSV Filter", "HSVﾌｨﾙﾀ", "Tone", 3, false, false, 0, 0x81, ""},
    {"mvRGB", "BRNS", "RGB Filter", "RGBﾌｨﾙﾀ", "Tone", 3, false, false, 0, 0x81, ""},
    {"mvBacklight", "BKLT", "Backlight", "透過光", "Light", 1, false, false, 8, 0x81,
     "00FFFFFF 00FFFFFF"},
    {"mvBacklight2", "BKL2", "Backlight2", "透過光2", "Light", 2, false, false, 8, 0x81,
     "00FFFFFF 00FFFFFF"},
    {"mvWave", "WAVE", "Distort", "ｲﾒｰｼﾞ変形", "Distort", 2, true, false, 0, 0x81, ""},
    {"mvFocus", "FOCS", "Focus", "ﾌｫｰｶｽ", "Blur", 1, false, false, 0, 0x81, ""},
    {"mvSmooth", "SMT1", "Soft Blur", "弱ぼかし", "Blur", 0, false, false, 8, 0,
     "00000001 00000000"},
    {"mvInvert", "INVT", "Invert", "階調反転", "Tone", 0, false, false, 0, 0, ""},
    {"mvAlph", "ALPH", "Alpha", "ｱﾙﾌｧ", "Other", 0, false, true, 8, 0, "00000000 00000000"},
    {"mvMirror", "MIRR", "Mirror", "鏡像", "Distort", 1, false, false, 8, 0x81,
     "00000000 00000000"},
    {"mvReplaceMask", "RLMK", "Mask Replace", "ﾏｽｸ置き換え", "Composite", 1, true, false, 16, 0x81,
     "00000001 00000001 00000000 00000000"},
    {"mvSmoothing", "SMTH", "Smoothing", "ｽﾑｰｼﾞﾝｸﾞ", "Other", 0, false, true, 8, 0,
     "00000000 00000000"},
};

// Puts the first character in the top byte: "NOIS" becomes 0x4E4F4953. The cast keeps a char above
// 127 from spreading its sign over the other bytes. The text must have at least four characters,
// as its length is not checked.
uint32_t TypeOf(const char* text)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | uint8_t(text[i]);
    return code;
}

TEST(ShippedEffects, DescribeThemselvesInBothLanguages)
{
    int err = 0;
    // The host is set up twice in this test, first in English and then in Japanese, with a destroy
    // in between so that the second catalogue is read afresh.
    ASSERT_TRUE(mvInitializeEffectPlugIn_E(nullptr, SHIPPED_PLUG_INS, 1000, &err));
    EXPECT_EQ(mvGetEffectPlugInCount(), std::size(kShipped));
    for (const Catalogue& effect : kShipped) {
        EffectPlugInInfo info = {};
        ASSERT_TRUE(mvGetEffectPlugInInformation(TypeOf(effect.TypeId), &info, &err))
            << effect.File;
        EXPECT_EQ(info.FileVersion, 0x01000001U);
        EXPECT_EQ(info.InterfaceVersion, 1000U);
        EXPECT_EQ(info.Reserved, 0x10);
        EXPECT_EQ(FieldText(info.Name), effect.English);
        EXPECT_EQ(FieldText(info.Category), effect.Category);
        EXPECT_EQ(info.VariableCount, effect.VariableCount);
        EXPECT_EQ(info.UsesMask != 0, effect.UsesMask);
        EXPECT_EQ(info.SortsLast != 0, effect.SortsLast);
        EXPECT_EQ(info.FixedSize, effect.FixedSize);
        EXPECT_EQ(info.MenuResource, effect.Menu);
        // Effects without fixed parameters have no block to fill, so they are left out here; the
        // selector test covers their answer.
        if (effect.FixedSize != 0) {
            const OwnedHandle fixed(mvAlloc(effect.FixedSize, &err));
            ASSERT_TRUE(mvEffectPlugInInitFixedParam(info.TypeId, fixed.Get(), &err));
            // Declared after the handle and so destroyed before it: the block is unlocked before
            // its memory is given back.
            const LockedHandle bytes(fixed.Get());
            EXPECT_EQ(Bytes(bytes.Data().begin(), bytes.Data().end()),
                      FromHex(effect.FixedDefaults))
                << effect.File;
        }
    }
    // Variables are numbered from 1, not 0.
    EffectVariableParam variable = {};
    ASSERT_TRUE(mvGetEffectPlugInVariableParam(TypeOf("HSVF"), 1, &variable, &err));
    EXPECT_EQ(FieldText(variable.Name), "H Filter");
    EXPECT_EQ(variable.Minimum, -180);
    ASSERT_TRUE(mvGetEffectPlugInVariableParam(TypeOf("MIRR"), 1, &variable, &err));
    EXPECT_EQ(variable.Default, 1);
    mvDestroyEffectPlugIn();

    ASSERT_TRUE(mvInitializeEffectPlugIn_J(nullptr, SHIPPED_PLUG_INS, 1000, &err));
    for (const Catalogue& effect : kShipped) {
        EffectPlugInInfo info = {};
        ASSERT_TRUE(mvGetEffectPlugInInformation(TypeOf(effect.TypeId), &info, &err));
        EXPECT_EQ(FieldText(info.Name), effect.Japanese);
        // The menu follows the language: 0x80 in Japanese and 0x81 in English. An effect without a
        // menu reports 0 in both.
        EXPECT_EQ(info.MenuResource, effect.Menu == 0 ? 0 : 0x80);
    }
    ASSERT_TRUE(mvGetEffectPlugInVariableParam(TypeOf("BKL2"), 2, &variable, &err));
    EXPECT_EQ(FieldText(variable.Name), "広がり");
    mvDestroyEffectPlugIn();
}

TEST(ShippedEffects, ExportTheirParameterNamesAsMenus)
{
    for (const Catalogue& effect : kShipped) {
        // Held in a variable so that the module stays there while its menus are read through the
        // bare pointer.
        const ShippedEffect module(effect.File);
        const EffectParameterMenu* menus = module.Menus();
        ASSERT_EQ(menus != nullptr, effect.Menu != 0) << effect.File;
        if (!menus)
            continue;
        // The ids are the ones that MenuResource names, and an entry with id 0 ends the list.
        EXPECT_EQ(menus[0].Id, 0x80U);
        EXPECT_EQ(menus[1].Id, 0x81U);
        EXPECT_EQ(menus[2].Id, 0U);
        const std::string items = menus[1].Items;
        // Each item ends in a newline, so counting them counts the items. Distort has one line
        // more than it has variables, the blank one between its two names.
        EXPECT_EQ(std::ranges::count(items, '\n'),
                  effect.VariableCount + (std::string(effect.TypeId) == "WAVE" ? 1 : 0));
    }
    EXPECT_STREQ(ShippedEffect("mvBacklight2").Menus()[1].Items, "Intensity\nSpillover\n");
    EXPECT_STREQ(ShippedEffect("mvWave").Menus()[1].Items, "Mask No.\n\nIntensity\n");
}

TEST(ShippedEffects, AnswerTheSelectorsAsTheHostExpects)
{
    int err = -1;
    EffectPlugInParam block = {};
    // Version 999 is one below the 1000 used to start the host above. The effect declines with 0
    // but also sets err to 0, which the -1 it started with makes visible.
    EXPECT_EQ(ShippedEffect("mvNoise").Call(EFFECT_GET_INFORMATION, block, &err, 999), 0);
    EXPECT_EQ(err, 0);

    // Each number is one past the effect's last variable. The answers to that differ from effect
    // to effect and are pinned as they are; what they share is that the name stays empty.
    const struct {
        const char* File;
        uint32_t Number;
        int Answer;
    } variables[] = {{"mvNoise", 2, 1},  {"mvHSV", 4, 0},       {"mvBacklight2", 3, 0},
                     {"mvSmooth", 1, 1}, {"mvSmoothing", 1, 0}, {"mvInvert", 1, 1}};
    for (const auto& each : variables) {
        block = {};
        block.VariableNumber = each.Number;
        EXPECT_EQ(ShippedEffect(each.File).Call(EFFECT_GET_VARIABLE_PARAM, block, &err),
                  each.Answer)
            << each.File;
        EXPECT_EQ(block.Variable.Name[0], 0);
    }
    for (const Catalogue& effect : kShipped) {
        // Cleared, so the image, values and fixed block handles are empty. Setting up fixed
        // parameters then succeeds only for effects that have none.
        block = {};
        EXPECT_EQ(ShippedEffect(effect.File).Call(EFFECT_INIT_FIXED_PARAM, block, &err),
                  effect.FixedSize == 0 ? 1 : 0);
        EXPECT_EQ(ShippedEffect(effect.File).Call(EFFECT_DESTROY, block, &err), 1);
        // Without an image, only Invert and HSV report success; the rest answer 0. A change to
        // shared checks at the start of the filters would show here.
        EXPECT_EQ(ShippedEffect(effect.File).Call(EFFECT_DO_FILTER, block, &err),
                  std::string(effect.File) == "mvInvert" || std::string(effect.File) == "mvHSV")
            << effect.File;
    }
}

OwnedHandle ValuesOf(std::vector<double> values)
{
    OwnedHandle block(mvAlloc(values.size() * MV_EFFECT_VALUE_SIZE, nullptr));
    const LockedHandle bytes(block.Get());
    // The index starts at 0 and variable numbers at 1, hence the + 1. The block is sized for
    // exactly these values.
    for (size_t i = 0; i < values.size(); ++i)
        SetVariableValue(bytes.Data(), int(i) + 1, values[i]);
    return block;
}

// Keeps the total of the latest progress call only; the lambda below reads it right after a filter
// has run.
uint32_t total = 0;

void RecordTotal(uint32_t /*typeId*/, uint32_t /*phase*/, uint32_t /*count*/, uint32_t ofAll)
{
    total = ofAll;
}

TEST(ShippedEffects, RefuseShortFixedBlocksAndHoldTheRepeatCount)
{
    int err = 0;
    const OwnedHandle image = MakeImage(2, {0xFF000000, MV_PIXEL_EMPTY});
    const OwnedHandle values = ValuesOf({1});
    EffectPlugInParam block = {};
    block.Image = image.Get();
    block.Values = values.Get();
    for (const char* file : {"mvNoise", "mvBacklight", "mvSmooth", "mvMirror", "mvAlph"}) {
        // Two bytes where each of these effects expects eight. Image and values are valid, so the
        // short block is the only thing left to refuse.
        const OwnedHandle tooShort(mvAlloc(2, &err));
        block.FixedParams = tooShort.Get();
        EXPECT_EQ(ShippedEffect(file).Call(EFFECT_DO_FILTER, block, &err), 0) << file;
    }

    // The bar of a blur 30 rows high has a step for each pass.
    const auto passes = [&](int32_t count) {
        const OwnedHandle copy = MakeImage(1, Pixels(30, 0xFF000000));
        const OwnedHandle fixed(mvAlloc(8, &err));
        // The repeat count is the first word of the block and is stored big-endian whatever the
        // machine's own order.
        StoreBigEndian(LockedHandle(fixed.Get()).Data().data(), count);
        // The shared block points at the local image and parameters, which are gone once the
        // lambda returns. Each call sets both again before it uses them, and code added after the
        // calls must do the same.
        block.Image = copy.Get();
        block.FixedParams = fixed.Get();
        block.Progress = RecordTotal;
        EXPECT_EQ(ShippedEffect("mvSmooth").Call(EFFECT_DO_FILTER, block, &err), 1);
        return total;
    };
    // 100000 is held to 999, and 998 passes unchanged, so the limit doesn't cut in early.
    EXPECT_EQ(passes(100000), 999U);
    EXPECT_EQ(passes(998), 998U);
}

TEST(ShippedEffects, MirrorOnlyWhereApplyIsOne)
{
    int err = 0;
    const OwnedHandle image = MakeImage(3, {1, 2, 3});
    const OwnedHandle fixed(mvAlloc(8, &err));
    EffectPlugInParam block = {};
    block.Image = image.Get();
    block.FixedParams = fixed.Get();
    // Both calls succeed, but only 1.0 mirrors. A single check after the loop is enough: had both
    // values mirrored, or neither, the row would read 1, 2, 3 again. With one row only a
    // left-right mirror can show.
    for (const double apply : {0.5, 1.0}) {
        const OwnedHandle values = ValuesOf({apply});
        block.Values = values.Get();
        EXPECT_EQ(ShippedEffect("mvMirror").Call(EFFECT_DO_FILTER, block, &err), 1);
    }
    EXPECT_THAT(PixelsOf(image.Get()), ElementsAre(3, 2, 1));
}

} // namespace
} // namespace movra
