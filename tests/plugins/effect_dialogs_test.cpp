// The dialogs of the shipped effects: what they read, what they write on OK, and their keyboard.
#include "plugins/common/effect/parameters.h"
#include "tests/plugins/shipped_effect.h"
#include "tests/support/fakes.h"
#include "tests/support/images.h"
#include "tests/support/user.h"
#include "utility/bytes.h"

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

namespace movra {
namespace {

using testing::ElementsAre;

// The host's side of a dialog: the values of the current frame, and a layer's picture.
struct DialogHost {
    // Static because the host table takes plain functions. The values outlive a test, so each test
    // sets what its dialog reads.
    static inline std::vector<double> Values;
    static inline std::vector<double> Written;
    static inline MemHandle Picture = 0;

    static uint32_t CurrentFrame() { return 4; }

    static void Read(MemHandle values, uint32_t, uint32_t, uint32_t, uint16_t)
    {
        const LockedHandle bytes(values);
        // Variables are numbered from 1, the vector from 0.
        for (size_t i = 0; i < Values.size(); ++i)
            SetVariableValue(bytes.Data(), int(i) + 1, Values[i]);
    }

    static void Write(MemHandle values, uint32_t, uint32_t, uint32_t, uint16_t)
    {
        const LockedHandle bytes(values);
        Written.clear();
        // Takes as many variables as Values has, so Written has the size of what was read.
        for (size_t i = 0; i < Values.size(); ++i)
            Written.push_back(GetVariableValue(bytes.Data(), int(i) + 1));
    }

    static MemHandle LayerImage(uint32_t, uint32_t, uint16_t, int*)
    {
        // Hands out a copy, so the test's picture keeps its own handle whatever the dialog does
        // with the one it gets. With no picture the answer is 0, which the dialogs take as nothing
        // to preview.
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

    // Calls the effect's settings dialog as a host would and returns its answer: 1 after OK, 0
    // after Cancel, and 0 for an about box however it is closed. It blocks while the dialog is
    // open, so the test must queue its answer with WillAnswer first. The fields behind the fixed
    // handle are changed in place.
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
    // The first field chooses RGB with 0 or HSV with 1; the second holds one bit for each of the
    // six channel boxes, here all set.
    const OwnedHandle fixed = Fixed("00000000 0000003F");
    bool wasPreviewable = false;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "intensityEdit").text(), "37");
        EXPECT_EQ(Find<QScrollBar>(dialog, "intensityBar").value(), 37);
        // The two groups of channels are not enabled together, so HSV has to be chosen below
        // before the value box can answer a click.
        EXPECT_FALSE(Find<QCheckBox>(dialog, "redCheck").isEnabled() &&
                     Find<QCheckBox>(dialog, "hueCheck").isEnabled());
        wasPreviewable = Find<QCheckBox>(dialog, "previewCheck").isEnabled();
        Toggle(Find(dialog, "previewCheck"));
        Toggle(Find(dialog, "hsvRadio"));
        Toggle(Find(dialog, "valueCheck"));
        // 501 is out of range: OK leaves the dialog open, and nothing is written until 250
        // replaces it.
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
    // HSV makes the first field 1, and clearing the value box takes 0x20 from 0x3F, which leaves
    // 0x1F.
    EXPECT_EQ(Hex(fixed), "000000010000001F");

    // Without a picture there is nothing to preview; Cancel keeps everything.
    DialogHost::Picture = 0;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_FALSE(Find<QCheckBox>(dialog, "previewCheck").isEnabled());
        Toggle(Find(dialog, "hsvRadio"));
        Click(Find(dialog, "cancelButton"));
    });
    // The intensity starts at 37 again because the host still supplies Values, not what was
    // written; the fixed fields do carry over from the first run.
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
        // The bar's positions are not the values themselves here: a hue of -90 stands at 90.
        EXPECT_EQ(Find<QScrollBar>(dialog, "hueBar").value(), 90);
        Toggle(Find(dialog, "previewCheck"));
        // A lone minus sign may be typed on the way to a number, but OK does not accept it as one.
        Type(Find(dialog, "saturationEdit"), "-");
        Click(Find(dialog, "okButton"));
        EXPECT_TRUE(dialog.isVisible());
        // -100 is accepted here, while -101 is refused in the RGB dialog below.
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
    // The picture is released at the end of this test, and the static handle would otherwise still
    // name it in the next one.
    DialogHost::Picture = 0;
}

TEST_F(EffectDialog, SoftBlurHoldsTheCountToOneTo999)
{
    DialogHost::Values = {};
    const OwnedHandle fixed = Fixed("00000003 00000000");
    user.WillAnswer([&](QWidget& dialog) {
        auto& edit = Find<QLineEdit>(dialog, "repeatEdit");
        EXPECT_EQ(edit.text(), "3");
        // OK corrects a bad count and stays open, so the user sees the new number before accepting
        // it. Numbers that are too low become 1. Text that is no number brings back 3, the count
        // the dialog opened with, although the field showed 1 just before.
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
    // 999 is 0x3E7, and the second field is left as it was.
    EXPECT_EQ(Hex(fixed), "000003E700000000");
    // One beep for each of the three corrections, and none for the accepted 999.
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
    // Horizontal is 0 in the first field and vertical is 1.
    EXPECT_EQ(Hex(mirror), "0000000100000000");

    const OwnedHandle mask = Fixed("00000001 00000001 00000000 0000002A");
    user.WillAnswer([&](QWidget& dialog) {
        Toggle(Find(dialog, "originalCheck"));
        Toggle(Find(dialog, "invertCheck"));
        Click(Find(dialog, "okButton"));
    });
    EXPECT_EQ(Run("mvReplaceMask", mask.Get()), 1);
    // The original flag goes from 1 to 0 and the invert flag from 0 to 1. The RGB flag between
    // them was not touched, and 2A in the last field shows that the dialog keeps what it has no
    // control for.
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
    // One set of values serves all the dialogs: three are enough for the tone dialogs, and 10 is
    // within the ranges of all that show them.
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
            // Starts at the control that has the focus when the dialog opens and follows Tab until
            // a name comes round again. A control that cannot be reached is then missing from the
            // list, and one in the wrong place changes the order. The check on names also ends the
            // loop, since Tab goes round in a circle.
            for (QWidget* at = QApplication::focusWidget(); at && !order.contains(at->objectName());
                 at = QApplication::focusWidget()) {
                order << at->objectName();
                Press(*at, "Tab");
            }
            // Esc must count as Cancel, hence the answer of 0 expected below.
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
        // These effects have no settings, so the call gets no fixed block, and OK still answers 0
        // because nothing was changed.
        EXPECT_EQ(Run(each.File, 0, each.Language), 0) << each.File;
    }
}

TEST_F(EffectDialog, ColorWellsChooseInTheDialogsLanguage)
{
    DialogHost::Values = {};
    const OwnedHandle fixed = Fixed("00FFFFFF 00FFFFFF");
    const auto choose = [&](const QColor& color, QString& title) {
        // Keeps its own copy of the colour, because the argument is a temporary that is gone by
        // the time the chooser opens. The title is written through a reference to the caller's
        // string, which has to outlive the run.
        return [&, color](QWidget& chooser) {
            title = chooser.windowTitle();
            auto& colors = dynamic_cast<QColorDialog&>(chooser);
            EXPECT_EQ(colors.parentWidget()->objectName(), "effectDlg");
            // The chooser's custom colours must be filled in before it opens; one of them is
            // sampled here.
            EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 0, 0x3F));
            // Sets the colour directly and then accepts it with the chooser's own OK button.
            colors.setCurrentColor(color);
            chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        };
    };
    // Each chooser opens and is answered while the click on its well goes on.
    const auto clickWell = [](const char* well, const char* button) {
        // Copies both names, since the outer function has returned long before the dialog opens.
        return [=](QWidget& dialog) {
            Click(Find(dialog, well));
            Click(Find(dialog, button));
        };
    };
    QString english;
    // Answers are used in the order in which dialogs open: the first goes to the effect's dialog,
    // whose click on the well opens the chooser that takes the second.
    user.WillAnswer(clickWell("hiliteWell", "okButton"));
    user.WillAnswer(choose(QColor(0x10, 0x20, 0x30), english));
    EXPECT_EQ(Run("mvBacklight", fixed.Get()), 1);
    EXPECT_EQ(english, "Select Color");
    // Red 10, green 20 and blue 30 make the number 0x00302010, stored with its high byte first as
    // 00 30 20 10.
    EXPECT_EQ(Hex(fixed), "0030201000FFFFFF") << "hilite first, red in the low byte";

    QString japanese;
    user.WillAnswer(clickWell("baseWell", "cancelButton"));
    user.WillAnswer(choose(Qt::black, japanese));
    // The chooser is accepted with black, but Cancel in the effect's dialog drops that choice, so
    // the fields still hold the result of the first run.
    EXPECT_EQ(Run("mvBacklight2", fixed.Get(), MV_LANGUAGE_JAPANESE), 0);
    EXPECT_EQ(japanese, "色を選択");
    EXPECT_EQ(Hex(fixed), "0030201000FFFFFF") << "cancelled";
}

} // namespace
} // namespace movra
