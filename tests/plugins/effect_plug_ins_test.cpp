// The shipped effects as the host sees them: their catalogue, their selectors and their dialogs.
#include "platform/module.h"
#include "plugins/common/effect/parameters.h"
#include "tests/support/fakes.h"
#include "tests/support/images.h"
#include "tests/support/user.h"
#include "utility/bytes.h"
#include "utility/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gmock/gmock.h>

#include <cstring>

namespace movra {
namespace {

using testing::ElementsAre;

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
    uint32_t Menu; ///< In English.
    const char* FixedDefaults;
};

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

uint32_t TypeOf(const char* text)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | uint8_t(text[i]);
    return code;
}

std::string PathOf(const char* file)
{
    return std::string(SHIPPED_PLUG_INS) + file + ".mpf";
}

// One of the shipped files, called directly.
class ShippedEffect {
public:
    explicit ShippedEffect(const char* file)
    {
        int err = 0;
        module_ = Module::Load(PathOf(file), err);
        EXPECT_TRUE(module_) << file;
        entry_ = reinterpret_cast<decltype(entry_)>(module_->FindExport("MVEFFECTENTRY"));
    }

    int Call(int32_t selector, EffectPlugInParam& block, int* err, uint32_t host = 1000) const
    {
        block.Header.Size = sizeof block;
        return entry_(host, selector, &block, err);
    }

    const EffectParameterMenu* Menus() const
    {
        return static_cast<const EffectParameterMenu*>(module_->FindExport("MVPARAMETERMENUS"));
    }

private:
    std::optional<Module> module_;
    int (*entry_)(uint32_t, int32_t, EffectPlugInParam*, int*) = nullptr;
};

TEST(ShippedEffects, DescribeThemselvesInBothLanguages)
{
    int err = 0;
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
        if (effect.FixedSize != 0) {
            const OwnedHandle fixed(mvAlloc(effect.FixedSize, &err));
            ASSERT_TRUE(mvEffectPlugInInitFixedParam(info.TypeId, fixed.Get(), &err));
            const LockedHandle bytes(fixed.Get());
            EXPECT_EQ(Bytes(bytes.Data().begin(), bytes.Data().end()),
                      FromHex(effect.FixedDefaults))
                << effect.File;
        }
    }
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
        EXPECT_EQ(info.MenuResource, effect.Menu == 0 ? 0 : 0x80);
    }
    ASSERT_TRUE(mvGetEffectPlugInVariableParam(TypeOf("BKL2"), 2, &variable, &err));
    EXPECT_EQ(FieldText(variable.Name), "広がり");
    mvDestroyEffectPlugIn();
}

TEST(ShippedEffects, ExportTheirParameterNamesAsMenus)
{
    for (const Catalogue& effect : kShipped) {
        const ShippedEffect module(effect.File);
        const EffectParameterMenu* menus = module.Menus();
        ASSERT_EQ(menus != nullptr, effect.Menu != 0) << effect.File;
        if (!menus)
            continue;
        EXPECT_EQ(menus[0].Id, 0x80U);
        EXPECT_EQ(menus[1].Id, 0x81U);
        EXPECT_EQ(menus[2].Id, 0U);
        const std::string items = menus[1].Items;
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
    EXPECT_EQ(ShippedEffect("mvNoise").Call(EFFECT_GET_INFORMATION, block, &err, 999), 0);
    EXPECT_EQ(err, 0);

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
        block = {};
        EXPECT_EQ(ShippedEffect(effect.File).Call(EFFECT_INIT_FIXED_PARAM, block, &err),
                  effect.FixedSize == 0 ? 1 : 0);
        EXPECT_EQ(ShippedEffect(effect.File).Call(EFFECT_DESTROY, block, &err), 1);
        EXPECT_EQ(ShippedEffect(effect.File).Call(EFFECT_DO_FILTER, block, &err),
                  std::string(effect.File) == "mvInvert" || std::string(effect.File) == "mvHSV")
            << effect.File;
    }
}

OwnedHandle ValuesOf(std::vector<double> values)
{
    OwnedHandle block(mvAlloc(values.size() * MV_EFFECT_VALUE_SIZE, nullptr));
    const LockedHandle bytes(block.Get());
    for (size_t i = 0; i < values.size(); ++i)
        SetVariableValue(bytes.Data(), int(i) + 1, values[i]);
    return block;
}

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
        const OwnedHandle tooShort(mvAlloc(2, &err));
        block.FixedParams = tooShort.Get();
        EXPECT_EQ(ShippedEffect(file).Call(EFFECT_DO_FILTER, block, &err), 0) << file;
    }

    // The bar of a blur 30 rows high has a step for each pass.
    const auto passes = [&](int32_t count) {
        const OwnedHandle copy = MakeImage(1, Pixels(30, 0xFF000000));
        const OwnedHandle fixed(mvAlloc(8, &err));
        StoreBigEndian(LockedHandle(fixed.Get()).Data().data(), count);
        block.Image = copy.Get();
        block.FixedParams = fixed.Get();
        block.Progress = RecordTotal;
        EXPECT_EQ(ShippedEffect("mvSmooth").Call(EFFECT_DO_FILTER, block, &err), 1);
        return total;
    };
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
    for (const double apply : {0.5, 1.0}) {
        const OwnedHandle values = ValuesOf({apply});
        block.Values = values.Get();
        EXPECT_EQ(ShippedEffect("mvMirror").Call(EFFECT_DO_FILTER, block, &err), 1);
    }
    EXPECT_THAT(PixelsOf(image.Get()), ElementsAre(3, 2, 1));
}

// The host's side of a dialog: the values of the current frame, and a layer's picture.
struct DialogHost {
    static inline std::vector<double> Values;
    static inline std::vector<double> Written;
    static inline MemHandle Picture = 0;

    static uint32_t CurrentFrame() { return 4; }

    static void Read(MemHandle values, uint32_t, uint32_t, uint32_t, uint16_t)
    {
        const LockedHandle bytes(values);
        for (size_t i = 0; i < Values.size(); ++i)
            SetVariableValue(bytes.Data(), int(i) + 1, Values[i]);
    }

    static void Write(MemHandle values, uint32_t, uint32_t, uint32_t, uint16_t)
    {
        const LockedHandle bytes(values);
        Written.clear();
        for (size_t i = 0; i < Values.size(); ++i)
            Written.push_back(GetVariableValue(bytes.Data(), int(i) + 1));
    }

    static MemHandle LayerImage(uint32_t, uint32_t, uint16_t, int*)
    {
        MemHandle copy = 0;
        if (Picture != 0)
            mvImageCopy(&copy, Picture, nullptr);
        return copy;
    }
};

// Clicks a check box or radio button on its box, which is all of it that answers a click.
void Toggle(QWidget& button)
{
    Click(button, {6, button.height() / 2});
}

struct EffectDialog : testing::Test {
    EffectDialog() { StartApplication(); }

    int Run(const char* file, MemHandle fixed, uint32_t language = MV_LANGUAGE_ENGLISH)
    {
        EffectPlugInParam block = {};
        block.Header.Language = language;
        block.FixedParams = fixed;
        block.Context.Owner = MV_OWNER_LAYER;
        block.Host = {
            DialogHost::CurrentFrame, nullptr, DialogHost::Read, DialogHost::Write, nullptr,
            DialogHost::LayerImage,   nullptr};
        int err = 0;
        const int answer = ShippedEffect(file).Call(EFFECT_SETTING_DIALOG, block, &err);
        EXPECT_EQ(err, 0);
        return answer;
    }

    OwnedHandle Fixed(const char* hex) const { return CopyToHandle(FromHex(hex), nullptr); }

    static std::string Hex(const OwnedHandle& fixed)
    {
        const LockedHandle bytes(fixed.Get());
        std::string text;
        for (const uint8_t byte : bytes.Data())
            text += QString::asprintf("%02X", byte).toStdString();
        return text;
    }

    RecordedFeedback feedback;
    User user;
};

TEST_F(EffectDialog, NoiseWritesItsValuesAndFieldsOnlyOnOk)
{
    const OwnedHandle picture = MakeImage(4, Pixels(12, 0xFF336699));
    DialogHost::Picture = picture.Get();
    DialogHost::Values = {37};
    const OwnedHandle fixed = Fixed("00000000 0000003F");
    bool wasPreviewable = false;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "intensityEdit").text(), "37");
        EXPECT_EQ(Find<QScrollBar>(dialog, "intensityBar").value(), 37);
        EXPECT_FALSE(Find<QCheckBox>(dialog, "redCheck").isEnabled() &&
                     Find<QCheckBox>(dialog, "hueCheck").isEnabled());
        wasPreviewable = Find<QCheckBox>(dialog, "previewCheck").isEnabled();
        Toggle(Find(dialog, "previewCheck"));
        Toggle(Find(dialog, "hsvRadio"));
        Toggle(Find(dialog, "valueCheck"));
        Type(Find(dialog, "intensityEdit"), "501");
        Click(Find(dialog, "okButton"));
        EXPECT_TRUE(dialog.isVisible());
        Type(Find(dialog, "intensityEdit"), "250");
        EXPECT_EQ(Find<QScrollBar>(dialog, "intensityBar").value(), 250);
        Click(Find(dialog, "okButton"));
    });
    EXPECT_EQ(Run("mvNoise", fixed.Get()), 1);
    EXPECT_TRUE(wasPreviewable);
    EXPECT_THAT(DialogHost::Written, ElementsAre(250));
    EXPECT_EQ(Hex(fixed), "000000010000001F");

    // Without a picture there is nothing to preview; Cancel keeps everything.
    DialogHost::Picture = 0;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_FALSE(Find<QCheckBox>(dialog, "previewCheck").isEnabled());
        Toggle(Find(dialog, "hsvRadio"));
        Click(Find(dialog, "cancelButton"));
    });
    EXPECT_EQ(Run("mvNoise", fixed.Get(), MV_LANGUAGE_JAPANESE), 0);
    EXPECT_THAT(DialogHost::Written, ElementsAre(37)); // as they were read
    EXPECT_EQ(Hex(fixed), "000000010000001F");
}

TEST_F(EffectDialog, ToneDialogsTakeOnlyNumbersWithinTheirRanges)
{
    const OwnedHandle picture = MakeImage(2, Pixels(2, 0xFF336699));
    DialogHost::Picture = picture.Get();
    DialogHost::Values = {-90, 10, 0};
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(Find<QScrollBar>(dialog, "hueBar").value(), 90);
        Toggle(Find(dialog, "previewCheck"));
        Type(Find(dialog, "saturationEdit"), "-");
        Click(Find(dialog, "okButton"));
        EXPECT_TRUE(dialog.isVisible());
        Type(Find(dialog, "saturationEdit"), "-100");
        Type(Find(dialog, "valueEdit"), "55");
        Click(Find(dialog, "okButton"));
    });
    EXPECT_EQ(Run("mvHSV", 0), 1);
    EXPECT_THAT(DialogHost::Written, ElementsAre(-90, -100, 55));

    user.WillAnswer([&](QWidget& dialog) {
        Type(Find(dialog, "redEdit"), "-101");
        Click(Find(dialog, "okButton"));
        EXPECT_TRUE(dialog.isVisible());
        Click(Find(dialog, "cancelButton"));
    });
    EXPECT_EQ(Run("mvRGB", 0), 0);
    DialogHost::Picture = 0;
}

TEST_F(EffectDialog, SoftBlurHoldsTheCountToOneTo999)
{
    DialogHost::Values = {};
    const OwnedHandle fixed = Fixed("00000003 00000000");
    user.WillAnswer([&](QWidget& dialog) {
        auto& edit = Find<QLineEdit>(dialog, "repeatEdit");
        EXPECT_EQ(edit.text(), "3");
        for (const auto& [typed, shown] :
             std::vector<std::pair<QString, QString>>{{"0", "1"}, {"-5", "1"}, {"x", "3"}}) {
            Type(edit, typed);
            Click(Find(dialog, "okButton"));
            EXPECT_EQ(edit.text(), shown);
            EXPECT_TRUE(dialog.isVisible());
        }
        Type(edit, "999");
        Click(Find(dialog, "okButton"));
    });
    EXPECT_EQ(Run("mvSmooth", fixed.Get()), 1);
    EXPECT_EQ(Hex(fixed), "000003E700000000");
    EXPECT_EQ(feedback.Beeps, 3);
}

TEST_F(EffectDialog, SwitchDialogsWriteTheirFieldsOnOk)
{
    DialogHost::Values = {};
    const OwnedHandle mirror = Fixed("00000000 00000000");
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "horizontalRadio").isChecked());
        Toggle(Find(dialog, "verticalRadio"));
        Click(Find(dialog, "okButton"));
    });
    EXPECT_EQ(Run("mvMirror", mirror.Get()), 1);
    EXPECT_EQ(Hex(mirror), "0000000100000000");

    const OwnedHandle mask = Fixed("00000001 00000001 00000000 0000002A");
    user.WillAnswer([&](QWidget& dialog) {
        Toggle(Find(dialog, "originalCheck"));
        Toggle(Find(dialog, "invertCheck"));
        Click(Find(dialog, "okButton"));
    });
    EXPECT_EQ(Run("mvReplaceMask", mask.Get()), 1);
    EXPECT_EQ(Hex(mask), "0000000000000001000000010000002A");

    const OwnedHandle alpha = Fixed("00000000 00000000");
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(Find<QLabel>(dialog, "versionLabel").text(), "Version 1.0.1");
        Toggle(Find(dialog, "invertCheck"));
        Click(Find(dialog, "cancelButton"));
    });
    EXPECT_EQ(Run("mvAlph", alpha.Get()), 0);
    EXPECT_EQ(Hex(alpha), "0000000000000000");
}

TEST_F(EffectDialog, TheKeyboardGoesThroughEveryControlBeforeTheButtons)
{
    DialogHost::Values = {10, 10, 10};
    const OwnedHandle picture = MakeImage(2, Pixels(2, 0xFF336699));
    DialogHost::Picture = picture.Get();
    const struct {
        const char* File;
        const char* Fixed;
        const char* Controls; ///< Before OK and Cancel; of radio buttons only the chosen one.
    } cases[] = {{"mvNoise", "00000000 0000003F",
                  "rgbRadio redCheck greenCheck blueCheck intensityEdit previewCheck"},
                 {"mvHSV", "", "hueEdit saturationEdit valueEdit previewCheck"},
                 {"mvRGB", "", "redEdit greenEdit blueEdit previewCheck"},
                 {"mvBacklight", "00FFFFFF 00FFFFFF", "baseWell hiliteWell"},
                 {"mvBacklight2", "00FFFFFF 00FFFFFF", "baseWell hiliteWell"},
                 {"mvSmooth", "00000003 00000000", "repeatEdit"},
                 {"mvAlph", "00000000 00000000", "invertCheck"},
                 {"mvMirror", "00000000 00000000", "horizontalRadio"},
                 {"mvMirror", "00000001 00000000", "verticalRadio"},
                 {"mvReplaceMask", "00000001 00000001 00000000 0000002A",
                  "originalCheck rgbCheck invertCheck"},
                 {"mvSmoothing", "00000000 00000000", "interiorCheck"}};
    for (const auto& each : cases) {
        const OwnedHandle fixed = Fixed(each.Fixed);
        QStringList order;
        user.WillAnswer([&](QWidget& dialog) {
            for (QWidget* at = QApplication::focusWidget(); at && !order.contains(at->objectName());
                 at = QApplication::focusWidget()) {
                order << at->objectName();
                Press(*at, "Tab");
            }
            Press(dialog, "Esc");
        });
        EXPECT_EQ(Run(each.File, fixed.Get()), 0);
        EXPECT_EQ(order.join(' '), QString(each.Controls) + " okButton cancelButton") << each.File;
    }
    DialogHost::Picture = 0;
}

TEST_F(EffectDialog, AboutBoxesNameTheirEffect)
{
    const struct {
        const char* File;
        uint32_t Language;
        const char* Caption;
        const char* Product;
    } cases[] = {{"mvWave", MV_LANGUAGE_ENGLISH, "Distort", "Movra Distort Plug-in "},
                 {"mvFocus", MV_LANGUAGE_JAPANESE, "フォーカス", "Movra フォーカス プラグイン "},
                 {"mvInvert", MV_LANGUAGE_ENGLISH, "Invert", "Movra Invert Plug-in "}};
    for (const auto& each : cases) {
        user.WillAnswer([&](QWidget& box) {
            EXPECT_EQ(box.windowTitle(), each.Caption);
            EXPECT_EQ(Find<QLabel>(box, "productLabel").text(), each.Product);
            EXPECT_EQ(Find<QLabel>(box, "versionLabel").text(), "Version 1.0.1");
            Click(Find(box, "okButton"));
        });
        EXPECT_EQ(Run(each.File, 0, each.Language), 0) << each.File;
    }
}

TEST_F(EffectDialog, ColourWellsChooseInTheDialogsLanguage)
{
    DialogHost::Values = {};
    const OwnedHandle fixed = Fixed("00FFFFFF 00FFFFFF");
    const auto choose = [&](const QColor& colour, QString& title) {
        return [&, colour](QWidget& chooser) {
            title = chooser.windowTitle();
            auto& colours = dynamic_cast<QColorDialog&>(chooser);
            EXPECT_EQ(colours.parentWidget()->objectName(), "effectDlg");
            EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 0, 0x3F));
            colours.setCurrentColor(colour);
            chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        };
    };
    // Each chooser opens and is answered while the click on its well goes on.
    const auto clickWell = [](const char* well, const char* button) {
        return [=](QWidget& dialog) {
            Click(Find(dialog, well));
            Click(Find(dialog, button));
        };
    };
    QString english;
    user.WillAnswer(clickWell("hiliteWell", "okButton"));
    user.WillAnswer(choose(QColor(0x10, 0x20, 0x30), english));
    EXPECT_EQ(Run("mvBacklight", fixed.Get()), 1);
    EXPECT_EQ(english, "Select Color");
    EXPECT_EQ(Hex(fixed), "0030201000FFFFFF") << "hilite first, red in the low byte";

    QString japanese;
    user.WillAnswer(clickWell("baseWell", "cancelButton"));
    user.WillAnswer(choose(Qt::black, japanese));
    EXPECT_EQ(Run("mvBacklight2", fixed.Get(), MV_LANGUAGE_JAPANESE), 0);
    EXPECT_EQ(japanese, "色を選択");
    EXPECT_EQ(Hex(fixed), "0030201000FFFFFF") << "cancelled";
}

} // namespace
} // namespace movra
