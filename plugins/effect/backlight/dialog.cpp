/*
 * Lets the user edit the two glow colours that an effect keeps in its fixed fields. The run
 * function checks the fields and the display, then builds the dialog on its stack; the wells start
 * from the stored colours, and these change only through the confirm handler. Descriptions and
 * titles come from the caller, so several effects can share the dialog.
 */
#include "plugins/effect/backlight/dialog.h"

#include "plugins/common/effect/dialogs/color_dialog.h"
#include "plugins/common/effect/dialogs/effect_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace movra {
namespace {

// Positions in the fixed record: the hilite colour comes first, though the dialog shows the base
// first. The effects' filters read the same positions, so changing the order here would swap the
// colours.
enum { kHiliteField, kBaseField };

class BacklightSetupDlg : public EffectDlg {
public:
    BacklightSetupDlg(const EffectDescription& description, const LocalText& groupTitle,
                      const PlugInHeader& header, const FixedFields& fixed)
        : EffectDlg(description, header, groupTitle), fixed_(fixed),
          base_(new ColorWell("baseWell", uint32_t(fixed.Get(kBaseField)), header.Language)),
          hilite_(new ColorWell("hiliteWell", uint32_t(fixed.Get(kHiliteField)), header.Language))
    {
        auto* grid = new QGridLayout(&Group());
        grid->addWidget(new QLabel(Text({"周辺色 :", "Base :"})), 0, 0);
        grid->addWidget(base_, 0, 1);
        grid->addWidget(new QLabel(Text({"中心色 :", "Hilite :"})), 1, 0);
        grid->addWidget(hilite_, 1, 1);
        // The empty third column takes the spare width and keeps labels and wells together on the
        // left.
        grid->setColumnStretch(2, 1);
    }

private:
    bool OnOk() override
    {
        fixed_.Set(kHiliteField, int32_t(hilite_->Color()));
        fixed_.Set(kBaseField, int32_t(base_->Color()));
        return true;
    }

    // Refers to the caller's object, which must outlive the dialog.
    const FixedFields& fixed_;
    ColorWell* base_;
    ColorWell* hilite_;
};

} // namespace

int RunBacklightSetupDialog(const EffectDescription& description, const LocalText& groupTitle,
                            const EffectPlugInParam& block)
{
    const FixedFields fixed(block.FixedParams);
    // Two fields must exist before the constructor reads both. A dialog that cannot be shown
    // answers 0, just as a cancelled one does.
    if (!fixed.Holds(2) || !PlugInDlg::CanBeShown())
        return 0;
    BacklightSetupDlg dialog(description, groupTitle, block.Header, fixed);
    return dialog.Run() ? 1 : 0;
}

} // namespace movra
