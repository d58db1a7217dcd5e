/*
 * Each dialog fills its controls from the ExportInfo it is given and writes them back to it in
 * OnOk. It keeps a reference, not a copy, so that ExportInfo must outlive the dialog.
 */
#include "app/export/export_setup_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace movra {

ExportStillDlg::ExportStillDlg(ExportInfo& info)
    : CommonDlg("Export Stills"), info_(info),
      noCopies_(
          MakeCheckBox("&No Multiple Frame Copies", "noCopiesBox", info.DoesntExportSameImage))
{
    setObjectName("exportStillDlg");
    Form().addRow(noCopies_);
    startNumber_ = &AddEdit("&Starting File Number:", "startNumberEdit", 4,
                            QString::number(info.StartFileNumber));
}

bool ExportStillDlg::OnOk()
{
    // The number is checked before either field is stored, so a refused entry leaves info_ wholly
    // as it was.
    const auto number = mvwIntValueCheck(*startNumber_, 1, 9999, 1);
    if (!number)
        return false;
    info_.DoesntExportSameImage = noCopies_->isChecked();
    info_.StartFileNumber = *number;
    return true;
}

ExportMovieDlg::ExportMovieDlg(ExportInfo& info)
    : CommonDlg("Export Movie"), info_(info),
      sound_(MakeCheckBox("Export &Sound", "soundBox", info.DoesExportSound))
{
    setObjectName("exportMovieDlg");
    Form().addRow(sound_);
}

bool ExportMovieDlg::OnOk()
{
    info_.DoesExportSound = sound_->isChecked();
    return true;
}

} // namespace movra
