// The Export dialog's controls, in three groups: files, the disk recorder, and the frames.
#include "app/export/export_dialog.h"

#include "app/shell/plug_ins.h"
#include "core/edit/score_window.h"
#include "core/values/value_text.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/run.h"
#include "resources/controls/edit_filter.h"
#include "utility/feedback.h"
#include "utility/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace movra {
namespace {

// Makes an edit sized for its text but no wider than six digits plus a margin. A length of 4 gives
// room for 6 digits and 8 pixels, and a length of 20 is cut to 6, giving room for 8 digits and 8
// pixels. It has no parent until a layout places it in a group box.
QLineEdit* MakeEdit(const char* name, int length, const QString& text = {})
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    const int digits = std::min(length, 6);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance('0') * (digits + 2) + 8);
    return edit;
}

// The id is one of the dialog's choice enums and is what checkedId() returns and button() takes
// when the dialog is read or filled. The button group makes its radios exclusive but does not own
// them; the layout gives them their parent.
QRadioButton* AddRadio(QButtonGroup& group, const QString& text, const char* name, int id)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name);
    group.addButton(radio, id);
    return radio;
}

// A frame text takes the digits and the signs of every frame mode, "+" among them; any other
// character typed is dropped with a beep. Keys that type no character pass.
class FrameTextEditProc : public QObject {
public:
    // The edit becomes the parent of its filter and deletes it, so callers create one with new and
    // keep no pointer.
    explicit FrameTextEditProc(QLineEdit& edit) : QObject(&edit) { edit.installEventFilter(this); }

private:
    bool eventFilter(QObject* /*edit*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const QString typed = key.text();
        // Arrow keys carry no text, and Backspace or Enter carry one that is not printable, so
        // they reach the edit. Ctrl shortcuts pass as well, so pasted text is not filtered here
        // and is judged by ReadFrames on OK.
        if (typed.isEmpty() || typed[0].isNull() || !typed[0].isPrint() ||
            key.modifiers().testFlag(Qt::ControlModifier) ||
            QLatin1String("-.+0123456789").contains(typed))
            return false;
        mvMessageBeep();
        // Returning true stops the event, so the edit never sees the character: "a" beeps and is
        // dropped, while "+" has already passed above.
        return true;
    }
};

} // namespace

// The record is held by reference and must outlive the dialog. The three groups fill the control
// pointers, which have no value before that, so Enable has to come last.
ExportDlg::ExportDlg(ExportDlgRecord& record) : CommonDlg("Export"), record_(record)
{
    setObjectName("exportDlg");
    Form().addRow(MakeFileGroup());
    Form().addRow(MakeDDRGroup());
    Form().addRow(MakeRangeGroup());
    Enable();
}

QWidget* ExportDlg::MakeFileGroup()
{
    const ExportInfo& info = record_.Info;
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    fileExport_ = MakeCheckBox("&File Export", "fileExportBox", info.DoesExportHardDisk);
    grid->addWidget(fileExport_, 0, 0, 1, 2);

    fileType_ = new QComboBox;
    fileType_->setObjectName("fileTypeList");
    const uint32_t count = mvGetFilePlugInCountEx(FPCAP_WRITE);
    // Plug-in indexes run from 1 to the count. The list shows the names in that order, because the
    // other methods turn a list position back into an index by adding 1.
    for (uint32_t index = 1; index <= count; ++index) {
        uint32_t number = 0;
        FilePlugInInfo plugIn = {};
        if (mvIndexToFilePlugInNumber(index, FPCAP_WRITE, &number, nullptr) &&
            mvGetFilePlugInInformation(number, &plugIn, nullptr))
            fileType_->addItem(QString::fromUtf8(FieldText(plugIn.Format.Name)));
    }
    // FileFormat counts from 1, so format 3 selects position 2. A remembered format beyond the
    // present list, as when fewer plug-ins are loaded, falls back to the first entry.
    fileType_->setCurrentIndex(
        info.FileFormat >= 1 && info.FileFormat <= fileType_->count() ? info.FileFormat - 1 : 0);
    auto* typeLabel = new QLabel("File &Type:");
    typeLabel->setBuddy(fileType_);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(fileType_, 1, 1, 1, 2);
    fileSetup_ = MakeButton("File Setup...", "fileSetupButton");
    setup_ = MakeButton("Setup...", "setupButton");
    grid->addWidget(fileSetup_, 1, 3);
    grid->addWidget(setup_, 1, 4);

    // The four folder rows take grid rows 2 to 5, so the size row goes to row 6. Another location
    // would need that row moved down.
    AddFolderRows(*grid);
    grid->addLayout(MakeSizeRow(), 6, 0, 1, 5);

    // Connected only now, because filling the type list above changes its current index. Enable
    // would then run while the folders and the recorder's controls did not exist yet.
    connect(fileExport_, &QCheckBox::clicked, this, [this] { Enable(); });
    connect(fileType_, &QComboBox::currentIndexChanged, this, [this] { Enable(); });
    connect(fileSetup_, &QPushButton::clicked, this, [this] { RunFileSetup(); });
    connect(setup_, &QPushButton::clicked, this, [this] { RunSetup(); });
    connect(preset_, &QPushButton::clicked, this, [this] { ChoosePreset(); });
    // textEdited fires for typing only, not for setText, so typing a size selects the given size
    // while filling the edits from code does not.
    for (QLineEdit* edit : {width_, height_})
        connect(edit, &QLineEdit::textEdited, this,
                [this] { size_->button(kGivenSize)->setChecked(true); });
    return group;
}

// Adds one row for each of the four locations: a box, the path and a button to select it. Location
// 1 starts checked whatever the record says, and OnOk stores it as used without asking its box.
void ExportDlg::AddFolderRows(QGridLayout& grid)
{
    const ExportInfo& info = record_.Info;
    for (int i = 0; i < 4; ++i) {
        const QString label = i == 0 ? "Location 1:" : QString("Location &%1:").arg(i + 1);
        useFolders_[size_t(i)] =
            MakeCheckBox(label, ("useFolder" + std::to_string(i + 1) + "Box").c_str(),
                         i == 0 || info.Folders[size_t(i)].IsUsed);
        useFolders_[0]->setEnabled(false);
        folders_[size_t(i)] = new QLineEdit(QString::fromStdString(info.Folders[size_t(i)].Path));
        folders_[size_t(i)]->setObjectName(("folder" + std::to_string(i + 1) + "Edit").c_str());
        folders_[size_t(i)]->setMinimumWidth(280);
        mvwSubclassCtrl(*folders_[size_t(i)], EditFilter::Path);
        auto* select =
            MakeButton("Select...", ("select" + std::to_string(i + 1) + "Button").c_str());
        grid.addWidget(useFolders_[size_t(i)], 2 + i, 0);
        grid.addWidget(folders_[size_t(i)], 2 + i, 1, 1, 3);
        grid.addWidget(select, 2 + i, 4);
        // The row's number is captured by value, since i has moved on by the time the button is
        // clicked.
        connect(select, &QPushButton::clicked, this, [this, i] { SelectFolder(i); });
        // Typing in location 1 can enable or disable OK, which depends on that text being empty or
        // not.
        connect(folders_[size_t(i)], &QLineEdit::textEdited, this, [this] { Enable(); });
    }
}

QLayout* ExportDlg::MakeSizeRow()
{
    const ExportInfo& info = record_.Info;
    // Unlike the widgets, a button group gets no parent from a layout, so the dialog is made its
    // owner.
    size_ = new QButtonGroup(this);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel("Size:"));
    sizeRow->addWidget(AddRadio(*size_, "Current", "currentSizeRadio", kCurrentSize));
    sizeRow->addWidget(AddRadio(*size_, "1/2", "halfSizeRadio", kHalfSize));
    sizeRow->addWidget(AddRadio(*size_, "W", "givenSizeRadio", kGivenSize));
    // The edits show a size only when both sides are above 0; otherwise both start empty, not just
    // the one that is missing.
    const bool isGiven = info.Width > 0 && info.Height > 0;
    width_ = MakeEdit("widthEdit", 4, isGiven ? QString::number(info.Width) : QString());
    height_ = MakeEdit("heightEdit", 4, isGiven ? QString::number(info.Height) : QString());
    sizeRow->addWidget(width_);
    sizeRow->addWidget(new QLabel("H"));
    sizeRow->addWidget(height_);
    preset_ = MakeButton("", "presetButton");
    CreateButtonBitmap(*preset_);
    sizeRow->addWidget(preset_);
    sizeRow->addStretch();
    // The width alone decides, since ReadFileSettings writes a size marker to both sides at once.
    // A width that matches neither marker counts as a given size.
    size_
        ->button(info.Width == kCameraSize       ? kCurrentSize
                 : info.Width == kHalfCameraSize ? kHalfSize
                                                 : kGivenSize)
        ->setChecked(true);
    return sizeRow;
}

QWidget* ExportDlg::MakeDDRGroup()
{
    const ExportInfo& info = record_.Info;
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    // A remembered recorder export is shown checked only while its plug-in is ready. Otherwise the
    // box starts clear, and OK then stores the recorder as not chosen.
    ddrExport_ =
        MakeCheckBox("&DDR Export", "ddrExportBox", info.DoesExportDDR && IsDDRPlugInReady());
    grid->addWidget(ddrExport_, 0, 0, 1, 2);

    inPoint_ = new QButtonGroup(this);
    grid->addWidget(AddRadio(*inPoint_, "(H : M : S : F)", "timeCodeRadio", kGivenInPoint), 1, 0);
    auto* codeRow = new QHBoxLayout;
    const bool isGiven = !cmIsInPointFromScore(info.In.Hours);
    const int values[] = {info.In.Hours, info.In.Minutes, info.In.Seconds, info.In.Frames};
    const char* names[] = {"hourEdit", "minuteEdit", "secondEdit", "frameEdit"};
    for (size_t i = 0; i < timeCode_.size(); ++i) {
        // When the in-point comes from the sheet, the stored numbers are no time code,
        // ReadRecorderSettings having written -1 for each, so the edits show 0 instead.
        timeCode_[i] = MakeEdit(names[i], 2, QString::number(isGiven ? values[i] : 0));
        codeRow->addWidget(timeCode_[i]);
        if (i + 1 < timeCode_.size())
            codeRow->addWidget(new QLabel(":"));
    }
    codeRow->addStretch();
    grid->addLayout(codeRow, 1, 1, 1, 3);
    grid->addWidget(AddRadio(*inPoint_, "Sheet Settings", "sheetInPointRadio", kSheetInPoint), 2,
                    0);
    // A remembered choice of each sheet's own in-point is shown as that choice.
    inPoint_->button(isGiven ? kGivenInPoint : kSheetInPoint)->setChecked(true);

    stills_ = new QLabel("Sti&ll Frames (Starting/Ending):");
    startStill_ = MakeEdit("startStillEdit", 4, QString::number(info.StartStill));
    endStill_ = MakeEdit("endStillEdit", 4, QString::number(info.EndStill));
    // The buddy makes the label's shortcut, Alt+L, move the focus to the starting edit.
    stills_->setBuddy(startStill_);
    grid->addWidget(stills_, 3, 0);
    grid->addWidget(startStill_, 3, 1);
    grid->addWidget(endStill_, 3, 2);

    // The order is back, go to, forward, and the connections below rely on it by index. Enable
    // greys the three together through the same array.
    recorderButtons_ = {MakeButton("<<", "jogBackButton"), MakeButton("&GOTO", "gotoButton"),
                        MakeButton(">>", "jogForwardButton")};
    auto* motion = new QHBoxLayout;
    for (QPushButton* button : recorderButtons_)
        motion->addWidget(button);
    grid->addLayout(motion, 2, 1, 1, 3);
    connect(ddrExport_, &QCheckBox::clicked, this, [this] { Enable(); });
    connect(recorderButtons_[0], &QPushButton::clicked, this, [this] { MoveRecorder(-1.0f); });
    connect(recorderButtons_[1], &QPushButton::clicked, this, [this] { GoToRecorderFrame(); });
    connect(recorderButtons_[2], &QPushButton::clicked, this, [this] { MoveRecorder(1.0f); });
    return group;
}

QWidget* ExportDlg::MakeRangeGroup()
{
    const ExportInfo& info = record_.Info;
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    range_ = new QButtonGroup(this);
    grid->addWidget(AddRadio(*range_, "All Frames", "allFramesRadio", kAllFrames), 0, 0);
    grid->addWidget(AddRadio(*range_, "", "someFramesRadio", kSomeFrames), 1, 0);
    from_ = MakeEdit("fromEdit", 20);
    to_ = MakeEdit("toEdit", 20);
    for (QLineEdit* edit : {from_, to_})
        new FrameTextEditProc(*edit);
    // Only a single sheet has frames that the record's range can describe, so both edits stay
    // empty for a batch. The sheet's settings decide how a frame is written, and ReadFrames reads
    // the text back against the same sheet.
    if (const ScoreWindow* sheet = cmGetScoreWindow(); sheet && IsSingleSheet()) {
        const ScoreSettings& settings = cmGetScoreWndInfo(*sheet).Score.Header;
        from_->setText(QString::fromStdString(cmFrameToText(info.StartFrame, settings)));
        to_->setText(QString::fromStdString(cmFrameToText(info.EndFrame, settings)));
    }
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(from_);
    rangeRow->addWidget(new QLabel("To"));
    rangeRow->addWidget(to_);
    rangeRow->addStretch();
    grid->addLayout(rangeRow, 1, 1, 1, 3);
    // The dialog opens on all frames each time, since the record keeps no choice of range. In a
    // batch the other radio is disabled, and ReadFrames ignores the range there in any case.
    range_->button(kAllFrames)->setChecked(true);
    range_->button(kSomeFrames)->setEnabled(IsSingleSheet());
    connect(from_, &QLineEdit::textEdited, this,
            [this] { range_->button(kSomeFrames)->setChecked(true); });

    frameStep_ = MakeEdit("frameStepEdit", 4, QString::number(info.FrameStep));
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(new QLabel("Every"));
    stepRow->addWidget(frameStep_);
    stepRow->addWidget(new QLabel("Frames"));
    stepRow->addStretch();
    grid->addLayout(stepRow, 2, 0, 1, 4);

    scoreInfo_ = MakeCheckBox("&Export Sheet Info:", "scoreInfoBox", info.DoesExportScoreInfo);
    scoreInfoFrames_ = MakeEdit("scoreInfoFrameEdit", 4, QString::number(info.ScoreInfoFrame));
    grid->addWidget(scoreInfo_, 3, 0);
    grid->addWidget(scoreInfoFrames_, 3, 1);
    compositeDialog_ = MakeCheckBox("Sho&w Rendering Settings Dialogue", "compositeDialogBox",
                                    info.DoesUseCompositeDlg);
    grid->addWidget(compositeDialog_, 4, 0, 1, 4);
    // The box decides whether the number beside it can be edited. Enable makes that edit read-only
    // rather than grey, so its value stays readable while the info is off.
    connect(scoreInfo_, &QCheckBox::clicked, this, [this] { Enable(); });
    return group;
}

} // namespace movra
