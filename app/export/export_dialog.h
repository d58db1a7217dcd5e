// The Export dialog: where, how large and which frames an export writes, and what it records.
#pragma once

#include "render/export/export_info.h"
#include "ui/command.h"
#include "ui/common_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace movra {

/// What the Export dialog edits: the settings, for Export or for Batch Export.
struct ExportDlgRecord {
    ExportInfo Info;
    Command CommandId = Command::Export;
};

/// Confirmed, it writes the record whole. Its Setup... dialogs write into the record at once, so
/// what they set stays even when this dialog is cancelled.
class ExportDlg : public CommonDlg {
public:
    explicit ExportDlg(ExportDlgRecord& record);

private:
    enum SizeChoice { kCurrentSize, kHalfSize, kGivenSize };
    enum RangeChoice { kAllFrames, kSomeFrames };
    enum InPointChoice { kGivenInPoint, kSheetInPoint };

    bool OnOk() override;

    QWidget* MakeFileGroup();
    void AddFolderRows(QGridLayout& grid);
    QLayout* MakeSizeRow();
    QWidget* MakeDDRGroup();
    QWidget* MakeRangeGroup();
    void Enable();
    void ChoosePreset();
    void SelectFolder(int index);
    void RunSetup();
    void RunFileSetup();
    void MoveRecorder(float step);
    void GoToRecorderFrame();
    bool IsSingleSheet() const { return record_.CommandId == Command::Export; }
    uint32_t ChosenPlugInCapabilities() const;
    bool ReadFileSettings(ExportInfo& info);
    bool ReadRecorderSettings(ExportInfo& info);
    bool ReadFrames(ExportInfo& info);

    ExportDlgRecord& record_;
    QCheckBox* fileExport_;
    QComboBox* fileType_;
    QPushButton* fileSetup_;
    QPushButton* setup_;
    std::array<QLineEdit*, 4> folders_;
    std::array<QCheckBox*, 4> useFolders_;
    QButtonGroup* size_;
    QLineEdit* width_;
    QLineEdit* height_;
    QPushButton* preset_;
    QCheckBox* ddrExport_;
    QButtonGroup* inPoint_;
    std::array<QLineEdit*, 4> timeCode_;
    QLabel* stills_;
    QLineEdit* startStill_;
    QLineEdit* endStill_;
    std::array<QPushButton*, 3> recorderButtons_;
    QButtonGroup* range_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* frameStep_;
    QCheckBox* scoreInfo_;
    QLineEdit* scoreInfoFrames_;
    QCheckBox* compositeDialog_;
    int presetIndex_ = 0;
};

} // namespace movra
