// The Export dialog and the two small dialogs of its Setup... button.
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

/// Asks for a recorder's time code as frames, or h:m:s:f, m:s:f or s:f.
class DDRTimeDlg : public CommonDlg {
public:
    DDRTimeDlg(int& frame, Command commandId);

    /// The frame of a time code's text; nothing when a number is out of its range.
    static std::optional<int> ParseTimeCode(std::string_view text);

private:
    bool OnOk() override;

    int& frame_;
    QLineEdit* edit_;
};

} // namespace movra
