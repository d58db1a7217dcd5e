/*
 * Lets the user choose codec, depth, quality and key frame interval for a movie.
 * RunCompressionDialog seeds the controls from the caller's settings, runs the dialog and copies
 * the choices back only if it was accepted. The codec list, fixed when the dialog is built,
 * decides which of the other controls are enabled.
 */
#include "plugins/common/compression_dialog.h"

#include "plugins/common/plug_in_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace movra {
namespace {

// The & marks a shortcut key, which reaches the control because AddRow makes it the label's buddy.
constexpr LocalText kCodecLabel = {"圧縮の種類(&T):", "Compression &Type:"};
constexpr LocalText kDepthLabel = {"色数(&D):", "&Depth:"};
constexpr LocalText kQualityLabel = {"画質(&Q):", "&Quality:"};
constexpr LocalText kKeyFrameLabel = {"キーフレーム間隔(&K):", "&Key Frame Every:"};
constexpr LocalText kDepth24 = {"フルカラー (24 ビット)", "Millions of Colors (24 bits)"};
constexpr LocalText kDepth32 = {"フルカラー+アルファ (32 ビット)", "Millions of Colors+ (32 bits)"};
constexpr LocalText kAutomatic = {"自動", "Automatic"};
constexpr int kMaxKeyFrameRate = 9999;

class CompressionDlg : public PlugInDlg {
public:
    CompressionDlg(const PlugInHeader& header, const LocalText& caption, MovieContainer container,
                   const MovieSettings& settings)
        : PlugInDlg(header, caption), codecs_(ListMovieCodecs(container))
    {
        setObjectName("compressionDlg");
        auto* form = new QFormLayout(this);
        form->setSizeConstraint(QLayout::SetFixedSize);

        // Items are added in the order of codecs_, so a list index is also an index into codecs_.
        // Sorting or filtering one without the other would pick the wrong codec.
        codec_ = AddRow(*form, new QComboBox, "codecList", kCodecLabel);
        for (const MovieCodec& codec : codecs_)
            codec_->addItem(QString::fromUtf8(codec.Name));
        const MovieCodec chosen = FindMovieCodec(container, settings.CodecType);
        codec_->setCurrentIndex(static_cast<int>(
            std::ranges::find(codecs_, chosen.Type, &MovieCodec::Type) - codecs_.begin()));

        depth_ = AddRow(*form, new QComboBox, "depthList", kDepthLabel);
        // The number stored with each item is what Settings reads back, so the texts can change
        // freely.
        depth_->addItem(Text(kDepth24), 24);
        depth_->addItem(Text(kDepth32), 32);
        // Any depth other than 24 is shown as 32 bits, so a stored 16 comes back as 32 once the
        // dialog is accepted.
        depth_->setCurrentIndex(settings.Depth == 24 ? 0 : 1);

        quality_ = AddRow(*form, new QSlider(Qt::Horizontal), "qualitySlider", kQualityLabel);
        quality_->setRange(0, 100);
        // Stored values outside the range are brought to its nearest end: 150 becomes 100.
        quality_->setValue(std::clamp(settings.Quality, 0, 100));
        quality_->setMinimumWidth(160);

        keyFrames_ = AddRow(*form, new QSpinBox, "keyFrameEdit", kKeyFrameLabel);
        keyFrames_->setRange(0, kMaxKeyFrameRate);
        // The special text replaces the lowest value, so an interval of 0 reads as automatic.
        keyFrames_->setSpecialValueText(Text(kAutomatic));
        keyFrames_->setValue(std::clamp(settings.KeyFrameRate, 0, kMaxKeyFrameRate));

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        buttons->setObjectName("buttons");
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The activated signal comes from the user's choice, not from setCurrentIndex, so the
        // first state has to be set by the direct call below.
        connect(codec_, &QComboBox::activated, this, [this] { EnableChoices(); });
        EnableChoices();
    }

    // Disabled controls are read too, so a setting that the codec doesn't offer keeps its value
    // instead of being reset.
    MovieSettings Settings() const
    {
        return {.CodecType = codecs_.at(static_cast<size_t>(codec_->currentIndex())).Type,
                .Depth = depth_->currentData().toInt(),
                .Quality = quality_->value(),
                .KeyFrameRate = keyFrames_->value()};
    }

private:
    // Returns the control in its own type, so the caller can go on setting it up. Adding the row
    // gives label and control a parent, which later deletes them.
    template <class Control>
    Control* AddRow(QFormLayout& form, Control* control, const char* name, const LocalText& label)
    {
        control->setObjectName(name);
        auto* text = new QLabel(Text(label));
        text->setBuddy(control);
        form.addRow(text, control);
        return control;
    }

    void EnableChoices()
    {
        // Choices is a set of bits, one for each control that the codec supports. The call to at()
        // needs a selected codec, which is why an empty list is refused before the dialog is
        // built.
        const int choices = codecs_.at(static_cast<size_t>(codec_->currentIndex())).Choices;
        depth_->setEnabled((choices & kChooseDepth) != 0);
        quality_->setEnabled((choices & kChooseQuality) != 0);
        keyFrames_->setEnabled((choices & kChooseKeyFrameRate) != 0);
    }

    std::vector<MovieCodec> codecs_;
    QComboBox* codec_;
    QComboBox* depth_;
    QSlider* quality_;
    QSpinBox* keyFrames_;
};

} // namespace

bool RunCompressionDialog(const PlugInHeader& header, const LocalText& caption,
                          MovieContainer container, MovieSettings& settings)
{
    // False covers a dialog that can't be shown, a container without codecs and a cancelled
    // dialog; in all three the caller's settings stay unchanged.
    if (!PlugInDlg::CanBeShown() || ListMovieCodecs(container).empty())
        return false;
    CompressionDlg dialog(header, caption, container, settings);
    if (!dialog.Run())
        return false;
    settings = dialog.Settings();
    return true;
}

} // namespace movra
