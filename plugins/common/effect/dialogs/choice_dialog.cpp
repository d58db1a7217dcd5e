/*
 * Builds a column of radio buttons or check boxes from a layout, sets them from an effect's fixed
 * parameters, and writes the choice back when the user confirms. The entry function first makes
 * sure that the block holds enough fields and that a dialog can be shown, and otherwise answers 0.
 * The base class supplies the frame and calls OnOk on confirmation, the one place where the fields
 * are written, so cancelling leaves them as they were.
 */
#include "plugins/common/effect/dialogs/choice_dialog.h"

#include "plugins/common/effect/dialogs/effect_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace movra {
namespace {

class ChoiceDlg : public EffectDlg {
public:
    ChoiceDlg(const EffectDescription& description, const PlugInHeader& header,
              const ChoiceLayout& layout, const FixedFields& fixed)
        : EffectDlg(description, header, layout.Group, layout.VersionText), layout_(layout),
          fixed_(fixed)
    {
        auto* column = new QVBoxLayout(&Group());
        // Only radio buttons share a group: the keyboard would pass over all but one of its
        // check boxes.
        auto* group = layout.IsOneOf ? new QButtonGroup(this) : nullptr;
        for (size_t i = 0; i < layout.Controls.size(); ++i) {
            const ChoiceControl& control = layout.Controls[i];
            QAbstractButton* button = nullptr;
            if (layout.IsOneOf)
                button = new QRadioButton(Text(control.Text));
            else
                button = new QCheckBox(Text(control.Text));
            button->setObjectName(control.Name);
            // Of the radio buttons, a value that none stands for chooses the last.
            button->setChecked(layout.IsOneOf ? fixed.Get(0) == int32_t(i)
                                              : fixed.Get(int(i)) != 0);
            if (group)
                group->addButton(button);
            column->addWidget(button);
            buttons_.push_back(button);
        }
        // With three radio buttons and a stored 5, the loop has checked none, so the third is
        // checked here and OnOk finds a choice to store. This needs at least one control in the
        // layout.
        if (group && group->checkedButton() == nullptr)
            buttons_.back()->setChecked(true);
    }

private:
    bool OnOk() override
    {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (!layout_.IsOneOf)
                fixed_.Set(int(i), buttons_[i]->isChecked() ? 1 : 0);
            else if (buttons_[i]->isChecked())
                fixed_.Set(0, int32_t(i));
        }
        return true;
    }

    // Both are references, so the layout and the fields must outlive the dialog.
    const ChoiceLayout& layout_;
    const FixedFields& fixed_;
    std::vector<QAbstractButton*> buttons_;
};

} // namespace

int RunChoiceDialog(const EffectDescription& description, const EffectPlugInParam& block,
                    const ChoiceLayout& layout)
{
    const FixedFields fixed(block.FixedParams);
    // Radio buttons share field 0, while four check boxes need fields 0 to 3.
    const int fieldCount = layout.IsOneOf ? 1 : int(layout.Controls.size());
    if (!fixed.Holds(fieldCount) || !PlugInDlg::CanBeShown())
        return 0;
    ChoiceDlg dialog(description, block.Header, layout, fixed);
    return dialog.Run() ? 1 : 0;
}

} // namespace movra
