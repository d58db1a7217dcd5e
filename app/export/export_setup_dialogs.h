// The two small dialogs of the Export dialog's Setup... button, one for the plug-in of each kind.
#pragma once

#include "render/export/export_info.h"
#include "ui/common_dialog.h"

class QCheckBox;
class QLineEdit;

namespace movra {

/// The numbering of still files.
class ExportStillDlg : public CommonDlg {
public:
    explicit ExportStillDlg(ExportInfo& info);

private:
    bool OnOk() override;

    ExportInfo& info_;
    QCheckBox* noCopies_;
    QLineEdit* startNumber_;
};

/// Whether a movie gets the sheet's sound.
class ExportMovieDlg : public CommonDlg {
public:
    explicit ExportMovieDlg(ExportInfo& info);

private:
    bool OnOk() override;

    ExportInfo& info_;
    QCheckBox* sound_;
};

} // namespace movra
