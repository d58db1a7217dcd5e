// The frame of every effect's setting dialog: a group of the effect's own controls over its
// product line, its version and the buttons OK and Cancel.
#pragma once

#include "plugins/common/effect/effect_entry.h"
#include "plugins/common/effect/parameters.h"
#include "plugins/common/plug_in_dialog.h"

class QGroupBox;
class QPushButton;

namespace movra {

class EffectDlg : public PlugInDlg {
public:
    /// `versionText` is what the version line shows when it does not show the file's version.
    EffectDlg(const EffectDescription& description, const PlugInHeader& header,
              const LocalText& groupTitle, const char* versionText = nullptr);

    void accept() final;

protected:
    /// Checks the controls and keeps their values. False keeps the dialog open.
    virtual bool OnOk() { return true; }

    /// Where the effect's controls go, and beside it, what the dialog shows of the picture.
    QGroupBox& Group() { return *group_; }
    QWidget& Side() { return *side_; }

    /// Sounds the signal for a refused entry.
    static void Beep();

    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* group_;
    QWidget* side_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool isOrdered_ = false;
};

} // namespace movra
