// The dialog of a sheet's settings: the size, the frames and layers, the units and the frame
// column's counting. New X-sheet asks for a name too; General Settings shows the sheet's.
#pragma once

#include "core/score/header.h"
#include "ui/common_dialog.h"

class QComboBox;
class QLineEdit;

namespace movra {

class ScoreSettingDlg : public CommonDlg {
public:
    enum class Mode { NewScore, GeneralSettings };

    ScoreSettingDlg(ScoreSettings& settings, Mode mode);

    /// Shows the settings, and answers whether they were confirmed and written back.
    static bool Ask(ScoreSettings& settings, Mode mode);

private:
    bool OnOk() override;
    void OnSizePreset(int index);

    ScoreSettings& settings_;
    QLineEdit* name_ = nullptr;
    QLineEdit& frames_;
    QLineEdit& layers_;
    QLineEdit& cameraWidth_;
    QLineEdit& cameraHeight_;
    QComboBox* sizePreset_;
    QComboBox* units_;
    QLineEdit& resolution_;
    QLineEdit& frameRate_;
    QComboBox* sheetView_;
    QLineEdit& pageLength_;
    QLineEdit& guideInterval_;
};

} // namespace movra
