/*
 * Shows a modal dialog with one number box and stores the accepted count in the effect's fixed
 * parameters. RunSoftBlurSetupDialog checks that the field exists, then the dialog reads it into
 * the box, and OnOk writes it back once the text is a valid count.
 */
#include "plugins/effect/soft_blur/dialog.h"

#include "plugins/common/effect/dialogs/effect_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace movra {
namespace {

// Three digits are enough for the largest count, 999.
constexpr int kEditLength = 3;

class SoftBlurSetupDlg : public EffectDlg {
public:
    SoftBlurSetupDlg(const EffectDescription& description, const PlugInHeader& header,
                     const FixedFields& fixed)
        : EffectDlg(description, header, {"弱ぼかし設定", "Soft Blur Setup"}), fixed_(fixed),
          edit_(new QLineEdit(QString::number(fixed.Get(0))))
    {
        auto* row = new QHBoxLayout(&Group());
        auto* label = new QLabel(Text({"回数(&R):", "&Repeat :"}));
        // The buddy lets the label's mnemonic move the focus to the box.
        label->setBuddy(edit_);
        edit_->setObjectName("repeatEdit");
        edit_->setMaxLength(kEditLength);
        edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance('0') * (kEditLength + 2) + 8);
        row->addWidget(label);
        row->addWidget(edit_);
        row->addWidget(new QLabel(Text({"回", "Times"})));
        row->addStretch();
    }

private:
    // A count outside 1..999 is replaced by the nearer end, and one that is no number by the
    // stored count; either keeps the dialog open.
    bool OnOk() override
    {
        bool isNumber = false;
        const int count = edit_->text().toInt(&isNumber);
        if (isNumber && count >= 1 && count <= kMostSoftBlurPasses) {
            fixed_.Set(0, count);
            return true;
        }
        // An entry of 0 becomes 1, while an empty box or "abc" goes back to the stored count.
        const int shown = !isNumber                     ? fixed_.Get(0)
                          : count > kMostSoftBlurPasses ? kMostSoftBlurPasses
                                                        : 1;
        edit_->setText(QString::number(shown));
        Beep();
        return false;
    }

    // Held by reference, so the caller's fields must outlive the dialog.
    const FixedFields& fixed_;
    QLineEdit* edit_;
};

} // namespace

int RunSoftBlurSetupDialog(const EffectDescription& description, const EffectPlugInParam& block)
{
    const FixedFields fixed(block.FixedParams);
    // Asked before the dialog is made, because its constructor already reads field 0.
    if (!fixed.Holds(1) || !PlugInDlg::CanBeShown())
        return 0;
    SoftBlurSetupDlg dialog(description, block.Header, fixed);
    return dialog.Run() ? 1 : 0;
}

} // namespace movra
