// The Parameter Settings dialog: a row for each value of the anchor cell, with its keyframe mark.
#pragma once

#include "ui/common_dialog.h"
#include "xsheet/commands/parameter_setting.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace movra {

class KeyMarker;

class ParamSettingDlg : public CommonDlg {
public:
    explicit ParamSettingDlg(ParamSettingInfo& info);

    /// Whether a row's mark reacts to clicks: for one cell, and a row that is checked.
    bool IsMarkerLive(int row) const;

    /// The next key flag of a row's mark: none, continuous, noncontinuous, none.
    void CycleKey(int row);
    const ParamSettingInfo& Working() const { return working_; }

private:
    struct Row {
        QCheckBox* Check = nullptr;
        QLineEdit* Edit = nullptr;
        KeyMarker* Marker = nullptr;
    };

    QWidget* MakeGroup(const char* title, int firstRow, int rowCount, QComboBox*& mode);
    void ShowRows();
    void FollowCheck(int row);
    void FollowMode(QComboBox& mode, int scaleRow);
    void Reset();
    bool OnOk() override;
    std::optional<double> ReadValue(int row, bool checkRange);

    ParamSettingInfo& info_;
    const ParamSettingInfo opened_;
    ParamSettingInfo working_;
    std::array<Row, kParameterRowCount> rows_;
    QComboBox* tapMode_ = nullptr;
    QComboBox* objectMode_ = nullptr;
};

} // namespace movra
