/*
 * Shows the noise settings of a block and writes them back when the user accepts them. The
 * constructor fills the controls from the fixed fields, which hold the mode and the channel bits,
 * and from variable 1, the intensity. Changes to the controls lead to DrawPreview, which runs the
 * real filter with what the controls say at that moment. The block's settings are written in OnOk
 * alone, after the intensity has passed its check.
 */
#include "plugins/effect/noise/dialog.h"

#include "plugins/common/effect/dialogs/effect_dialog.h"
#include "plugins/common/effect/dialogs/preview_dialog.h"
#include "plugins/common/effect/dialogs/value_dialog.h"
#include "plugins/effect/noise/filter.h"
#include "utility/window/dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <array>
#include <ctime>

namespace movra {
namespace {

// The same limit as the upper bound of the Intensity variable in the plug-in's entry.
constexpr int kMaxIntensity = 500;

struct ChannelBox {
    const char* Text;
    const char* Name;
    int32_t Bit;
};

// The order matters: EnableChannels takes the first three as the RGB channels and the rest as the
// HSV ones, and the constructor lays them out three to a row.
constexpr std::array<ChannelBox, 6> kChannels = {{{"R", "redCheck", kNoiseRed},
                                                  {"G", "greenCheck", kNoiseGreen},
                                                  {"B", "blueCheck", kNoiseBlue},
                                                  {"H", "hueCheck", kNoiseHue},
                                                  {"S", "saturationCheck", kNoiseSaturation},
                                                  {"V", "valueCheck", kNoiseValue}}};

class NoiseSetupDlg : public EffectDlg {
public:
    NoiseSetupDlg(const EffectDescription& description, const PlugInHeader& header,
                  const PreviewSetting& setting, const FixedFields& fixed)
        : EffectDlg(description, header, {"ノイズ設定", "Noise Setup"}), setting_(setting),
          fixed_(fixed)
    {
        auto* grid = new QGridLayout(&Group());
        auto* modes = new QHBoxLayout;
        grid->addLayout(modes, 0, 0, 1, 3);
        rgb_ = AddRadio(*modes, Text({"&RGBノイズ", "&RGB Noise"}), "rgbRadio");
        hsv_ = AddRadio(*modes, Text({"&HSVノイズ", "&HSV Noise"}), "hsvRadio");
        auto* group = new QButtonGroup(this);
        group->addButton(rgb_);
        group->addButton(hsv_);

        const int32_t bits = fixed.Get(1);
        for (size_t i = 0; i < kChannels.size(); ++i) {
            auto* box = new QCheckBox(kChannels[i].Text);
            box->setObjectName(kChannels[i].Name);
            box->setChecked((bits & kChannels[i].Bit) != 0);
            // Row 0 holds the mode buttons. Index 4, the S box, lands in row 1 + 4 / 3 = 2, column
            // 4 % 3 = 1.
            grid->addWidget(box, 1 + int(i / 3), int(i % 3));
            connect(box, &QCheckBox::clicked, [this] { DrawPreview(); });
            channels_[i] = box;
        }
        (fixed.Get(0) == 0 ? rgb_ : hsv_)->setChecked(true);
        // Needed here because setChecked does not raise clicked, the signal on which the radio
        // buttons call EnableChannels.
        EnableChannels();

        auto* row = new QGridLayout;
        grid->addLayout(row, 3, 0, 1, 3);
        intensity_.emplace(*row, 0, Text({"強さ(&I):", "&Intensity:"}), "intensity", 3,
                           ValueRange{0, kMaxIntensity, true},
                           int(GetVariableValue(setting.Values, 1)));
        intensity_->OnChange([this] { DrawPreview(); });

        // DrawPreview uses both intensity_ and preview_, so nothing may call it before this point.
        // The handlers connected above wait for clicks or for a change of the intensity.
        preview_ = new PreviewPanel(setting.Picture, Text({"プレビュー(&P)", "&Preview"}));
        auto* side = new QVBoxLayout(&Side());
        side->setContentsMargins(0, 0, 0, 0);
        side->addWidget(preview_);
        Side().show();
        connect(&preview_->Check(), &QCheckBox::clicked, [this] { DrawPreview(); });
    }

private:
    QRadioButton* AddRadio(QHBoxLayout& row, const QString& text, const char* name)
    {
        auto* radio = new QRadioButton(text);
        radio->setObjectName(name);
        row.addWidget(radio);
        connect(radio, &QRadioButton::clicked, [this] {
            EnableChannels();
            DrawPreview();
        });
        return radio;
    }

    void EnableChannels()
    {
        // A box is enabled when its half of the table belongs to the chosen mode. Its tick is left
        // alone, so switching the mode and back loses no choice.
        for (size_t i = 0; i < channels_.size(); ++i)
            channels_[i]->setEnabled((i < 3) == rgb_->isChecked());
    }

    int32_t CheckedChannels() const
    {
        int32_t bits = 0;
        // Disabled boxes count too, so the channels of the other mode are kept; the filter ignores
        // them. R and B ticked alone give 1 | 4 = 5.
        for (size_t i = 0; i < channels_.size(); ++i)
            bits |= channels_[i]->isChecked() ? kChannels[i].Bit : 0;
        return bits;
    }

    NoiseMode Mode() const { return rgb_->isChecked() ? NoiseMode::Rgb : NoiseMode::Hsv; }

    void DrawPreview()
    {
        const auto intensity = intensity_->TypedInRange();
        // While a number is being typed it may be missing or out of range; the preview then stays
        // as last drawn.
        if (preview_->IsOn() && !intensity)
            return;
        // The seed is the time in seconds, so the grain can differ from one redraw to the next and
        // from the final picture.
        preview_->Redraw([&](MemHandle image, int* err) {
            return NoiseFilterImage(image, *intensity, Mode(), CheckedChannels(),
                                    uint32_t(std::time(nullptr)), {.ShowsBusyCursor = false}, err);
        });
    }

    bool OnOk() override
    {
        const auto value =
            mvwIntValueCheck(intensity_->Edit(), 0, kMaxIntensity, intensity_->Bar().value());
        // Refused before anything is stored, so the block keeps its old settings; the row and the
        // preview are brought in line with the edit.
        if (!value) {
            intensity_->FollowEdit();
            DrawPreview();
            return false;
        }
        SetVariableValue(setting_.Values, 1, *value);
        fixed_.Set(0, int32_t(Mode()));
        fixed_.Set(1, CheckedChannels());
        return true;
    }

    PreviewSetting setting_;
    // Refers to the local of RunNoiseSetupDialog, which outlives the dialog because Run ends
    // inside that function.
    const FixedFields& fixed_;
    QRadioButton* rgb_;
    QRadioButton* hsv_;
    std::array<QCheckBox*, 6> channels_ = {};
    std::optional<ValueRow> intensity_;
    PreviewPanel* preview_;
};

} // namespace

int RunNoiseSetupDialog(const EffectDescription& description, const EffectPlugInParam& block,
                        int* err)
{
    const FixedFields fixed(block.FixedParams);
    // Both fields, mode and channels, must be there, since the dialog reads and writes them
    // unchecked.
    if (!fixed.Holds(2) || !PlugInDlg::CanBeShown())
        return 0;
    return RunPreviewDialog(block, int(description.Variables.size()), err,
                            [&](const PreviewSetting& setting) {
                                NoiseSetupDlg dialog(description, block.Header, setting, fixed);
                                return dialog.Run();
                            });
}

} // namespace movra
