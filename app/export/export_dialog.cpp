#include "app/export/export_dialog.h"

#include "app/shell/plug_ins.h"
#include "core/edit/score_window.h"
#include "core/entry/typed_values.h"
#include "core/messages/pending_error.h"
#include "core/messages/string_table.h"
#include "core/values/value_text.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/recorder.h"
#include "render/export/session.h"
#include "resources/controls/edit_filter.h"
#include "resources/dialogs.h"
#include "ui/preferences/records.h"
#include "utility/feedback.h"
#include "utility/text.h"
#include "utility/window/convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace movra {
namespace {

// The presets follow the entry "Custom".
constexpr int kPresetCount = int(StringID::LastCameraSize) - int(StringID::FirstCameraSize);
constexpr int kMaxExportSide = 9999;
constexpr int kMaxStill = 1000;
constexpr int kMaxCount = 6000;
enum SizeChoice { kCurrentSize, kHalfSize, kGivenSize };
enum RangeChoice { kAllFrames, kSomeFrames };
enum InPointChoice { kGivenInPoint, kSheetInPoint };

QLineEdit* MakeEdit(const char* name, int length, const QString& text = {})
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    const int digits = std::min(length, 6);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance('0') * (digits + 2) + 8);
    return edit;
}

QCheckBox* MakeCheckBox(const QString& text, const char* name, bool isChecked)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(isChecked);
    return box;
}

QPushButton* MakeButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QRadioButton* AddRadio(QButtonGroup& group, const QString& text, const char* name, int id)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name);
    group.addButton(radio, id);
    return radio;
}

// The text of a preset, "09 : 1024 * 768": after its own number, the first two numbers.
std::pair<QString, QString> PresetSize(int index)
{
    const QStringList tokens = QString(cmLoadString(StringID::FirstCameraSize + (index + 1)))
                                   .split(QRegularExpression("[ *]"), Qt::SkipEmptyParts)
                                   .mid(1)
                                   .filter(QRegularExpression("^[0-9]"));
    return tokens.size() >= 2 ? std::pair(tokens[0], tokens[1]) : std::pair(QString(), QString());
}

// A frame text takes the digits and the signs of every frame mode, "+" among them; any other
// character typed is dropped with a beep. Keys that type no character pass.
class FrameTextEditProc : public QObject {
public:
    explicit FrameTextEditProc(QLineEdit& edit) : QObject(&edit) { edit.installEventFilter(this); }

private:
    bool eventFilter(QObject* /*edit*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const QString typed = key.text();
        if (typed.isEmpty() || typed[0].isNull() || !typed[0].isPrint() ||
            key.modifiers().testFlag(Qt::ControlModifier) ||
            QLatin1String("-.+0123456789").contains(typed))
            return false;
        mvMessageBeep();
        return true;
    }
};

// A recorder that was found failed with a code, or none was found and the pending error says so.
void ShowRecorderFailure(QWidget& dialog, bool isFound, int err)
{
    if (isFound)
        cmSetDDRErrorID(err != 0 ? err : MVERR_DEVICE_FAILURE);
    cmShowErrorMessage(ToWindowHandle(&dialog));
}

} // namespace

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
    for (uint32_t index = 1; index <= count; ++index) {
        uint32_t number = 0;
        FilePlugInInfo plugIn = {};
        if (mvIndexToFilePlugInNumber(index, FPCAP_WRITE, &number, nullptr) &&
            mvGetFilePlugInInformation(number, &plugIn, nullptr))
            fileType_->addItem(QString::fromUtf8(FieldText(plugIn.Format.Name)));
    }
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

    AddFolderRows(*grid);
    grid->addLayout(MakeSizeRow(), 6, 0, 1, 5);

    connect(fileExport_, &QCheckBox::clicked, this, [this] { Enable(); });
    connect(fileType_, &QComboBox::currentIndexChanged, this, [this] { Enable(); });
    connect(fileSetup_, &QPushButton::clicked, this, [this] { RunFileSetup(); });
    connect(setup_, &QPushButton::clicked, this, [this] { RunSetup(); });
    connect(preset_, &QPushButton::clicked, this, [this] { ChoosePreset(); });
    for (QLineEdit* edit : {width_, height_})
        connect(edit, &QLineEdit::textEdited, this,
                [this] { size_->button(kGivenSize)->setChecked(true); });
    return group;
}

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
        connect(select, &QPushButton::clicked, this, [this, i] { SelectFolder(i); });
        connect(folders_[size_t(i)], &QLineEdit::textEdited, this, [this] { Enable(); });
    }
}

QLayout* ExportDlg::MakeSizeRow()
{
    const ExportInfo& info = record_.Info;
    size_ = new QButtonGroup(this);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel("Size:"));
    sizeRow->addWidget(AddRadio(*size_, "Current", "currentSizeRadio", kCurrentSize));
    sizeRow->addWidget(AddRadio(*size_, "1/2", "halfSizeRadio", kHalfSize));
    sizeRow->addWidget(AddRadio(*size_, "W", "givenSizeRadio", kGivenSize));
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
    stills_->setBuddy(startStill_);
    grid->addWidget(stills_, 3, 0);
    grid->addWidget(startStill_, 3, 1);
    grid->addWidget(endStill_, 3, 2);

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
    connect(scoreInfo_, &QCheckBox::clicked, this, [this] { Enable(); });
    return group;
}

uint32_t ExportDlg::ChosenPlugInCapabilities() const
{
    uint32_t number = 0;
    FilePlugInInfo plugIn = {};
    return mvIndexToFilePlugInNumber(uint32_t(fileType_->currentIndex() + 1), FPCAP_WRITE, &number,
                                     nullptr) &&
                   mvGetFilePlugInInformation(number, &plugIn, nullptr)
               ? plugIn.Format.Capabilities
               : 0;
}

void ExportDlg::Enable()
{
    const bool isFiles = fileExport_->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{fileType_, fileSetup_, width_, height_, preset_})
        control->setEnabled(isFiles);
    for (size_t i = 0; i < folders_.size(); ++i) {
        folders_[i]->setEnabled(isFiles);
        useFolders_[i]->setEnabled(isFiles && i > 0);
    }
    for (QAbstractButton* radio : size_->buttons())
        radio->setEnabled(isFiles);
    const uint32_t capabilities = ChosenPlugInCapabilities();
    setup_->setEnabled(isFiles &&
                       ((capabilities & FPCAP_MOVIE) == 0 || (capabilities & FPCAP_SOUND) != 0));

    const bool isReady = IsDDRPlugInReady();
    ddrExport_->setEnabled(isReady);
    const bool isRecording = isReady && ddrExport_->isChecked();
    for (QAbstractButton* radio : inPoint_->buttons())
        radio->setEnabled(isRecording);
    for (QWidget* control : timeCode_)
        control->setEnabled(isRecording);
    // The label goes grey with its edits, as the rest of the group does.
    for (QWidget* control : std::initializer_list<QWidget*>{stills_, startStill_, endStill_})
        control->setEnabled(isRecording);
    for (QWidget* control : recorderButtons_)
        control->setEnabled(isRecording);
    scoreInfoFrames_->setReadOnly(!scoreInfo_->isChecked());

    Buttons()
        .button(QDialogButtonBox::Ok)
        ->setEnabled(isRecording || (isFiles && !folders_[0]->text().isEmpty()));
}

void ExportDlg::SelectFolder(int index)
{
    FileRequest request = {.Place = {this, parentWidget(), nullptr},
                           .Title = cmLoadString(StringID::SelectExportFolder),
                           .InitialDir = folders_[size_t(index)]->text().toStdString()};
    if (!mvwSelectFolderDlg(request))
        return;
    folders_[size_t(index)]->setText(QString::fromStdString(request.File));
    if (index > 0)
        useFolders_[size_t(index)]->setChecked(true);
    Enable();
}

void ExportDlg::ChoosePreset()
{
    QMenu menu(this);
    for (int i = 0; i < kPresetCount; ++i) {
        QAction* action = menu.addAction(cmLoadString(StringID::FirstCameraSize + (i + 1)));
        action->setCheckable(true);
        action->setChecked(i == presetIndex_);
        action->setData(i);
    }
    // The remembered entry lies over the button.
    const QPoint at = preset_->mapToGlobal(QPoint(0, 0));
    const QAction* chosen =
        menu.exec(at - QPoint(0, menu.actionGeometry(menu.actions()[presetIndex_]).top()));
    if (!chosen)
        return;
    presetIndex_ = chosen->data().toInt();
    const auto [width, height] = PresetSize(presetIndex_);
    width_->setText(width);
    height_->setText(height);
    size_->button(kGivenSize)->setChecked(true);
}

void ExportDlg::RunFileSetup()
{
    uint32_t number = 0;
    int err = 0;
    if (mvIndexToFilePlugInNumber(uint32_t(fileType_->currentIndex() + 1), FPCAP_WRITE, &number,
                                  &err))
        mvFilePlugInSettingDialog(number, ToWindowHandle(this), nullptr, &err);
}

void ExportDlg::RunSetup()
{
    const uint32_t capabilities = ChosenPlugInCapabilities();
    if ((capabilities & FPCAP_NATIVE) != 0)
        ExportStillDlg(record_.Info).Ask();
    else if ((capabilities & FPCAP_SOUND) != 0)
        ExportMovieDlg(record_.Info).Ask();
}

void ExportDlg::MoveRecorder(float step)
{
    const auto recorder = cmFindDDRMachine(Preferences().General.DDRMachine);
    int err = 0;
    if (!recorder || !mvDDRPlugInJogDiskRecorder(*recorder, step, &err))
        ShowRecorderFailure(*this, recorder.has_value(), err);
}

void ExportDlg::GoToRecorderFrame()
{
    const auto recorder = cmFindDDRMachine(Preferences().General.DDRMachine);
    int frame = 0;
    if (!recorder)
        ShowRecorderFailure(*this, false, 0);
    else if (int err = 0; DDRTimeDlg(frame, Command::Export).Ask() &&
                          !mvDDRPlugInGotoDiskRecorder(*recorder, uint32_t(frame), &err))
        ShowRecorderFailure(*this, true, err);
}

// From after To is refused too, which would export nothing.
bool ExportDlg::ReadFrames(ExportInfo& info)
{
    if (range_->checkedId() == kAllFrames || !IsSingleSheet())
        return true;
    const ScoreWindow* sheet = cmGetScoreWindow();
    int from = 0;
    int to = 0;
    const ScoreSettings& settings = cmGetScoreWndInfo(*sheet).Score.Header;
    if (!cmParseFrameText(*sheet, from_->text().toStdString(), from)) {
        from_->setText(QString::fromStdString(cmFrameToText(info.StartFrame, settings)));
        mvMessageBeep();
        return false;
    }
    if (!cmParseFrameText(*sheet, to_->text().toStdString(), to) || to < from) {
        to_->setText(QString::fromStdString(cmFrameToText(info.EndFrame, settings)));
        mvMessageBeep();
        return false;
    }
    info.StartFrame = from;
    info.EndFrame = to;
    return true;
}

bool ExportDlg::OnOk()
{
    ExportInfo info = record_.Info;
    info.DoesExportHardDisk = fileExport_->isChecked();
    if (info.DoesExportHardDisk) {
        if (folders_[0]->text().isEmpty())
            return false;
        if (size_->checkedId() == kGivenSize) {
            const auto width =
                mvwIntValueCheck(*width_, 1, kMaxExportSide, std::max(info.Width, 1));
            const auto height =
                width ? mvwIntValueCheck(*height_, 1, kMaxExportSide, std::max(info.Height, 1))
                      : std::nullopt;
            if (!height)
                return false;
            info.Width = *width;
            info.Height = *height;
        } else {
            info.Width = info.Height =
                size_->checkedId() == kCurrentSize ? kCameraSize : kHalfCameraSize;
        }
    }
    info.DoesExportDDR = ddrExport_->isChecked() && ddrExport_->isEnabled();
    if (info.DoesExportDDR) {
        if (inPoint_->checkedId() == kSheetInPoint) {
            info.In = {-1, -1, -1, -1};
        } else {
            const int ends[] = {kTimeCodeEnds.Hours, kTimeCodeEnds.Minutes, kTimeCodeEnds.Seconds,
                                kTimeCodeEnds.Frames};
            int values[4] = {};
            for (size_t i = 0; i < timeCode_.size(); ++i) {
                const auto value = mvwIntValueCheck(*timeCode_[i], 0, ends[i] - 1, 0);
                if (!value)
                    return false;
                values[i] = *value;
            }
            info.In = {values[0], values[1], values[2], values[3]};
        }
        const auto start = mvwIntValueCheck(*startStill_, 0, kMaxStill, 0);
        const auto end = start ? mvwIntValueCheck(*endStill_, 0, kMaxStill, 0) : std::nullopt;
        if (!end)
            return false;
        info.StartStill = *start;
        info.EndStill = *end;
    }
    if (!ReadFrames(info))
        return false;
    const int maxStep = IsSingleSheet() ? info.EndFrame + 1 : kMaxCount;
    const auto step = mvwIntValueCheck(*frameStep_, 1, std::max(maxStep, 1), 1);
    if (!step)
        return false;
    info.FrameStep = *step;
    info.DoesExportScoreInfo = scoreInfo_->isChecked();
    if (info.DoesExportScoreInfo) {
        const auto frames = mvwIntValueCheck(*scoreInfoFrames_, 1, kMaxCount, 1);
        if (!frames)
            return false;
        info.ScoreInfoFrame = *frames;
    }
    info.DoesUseCompositeDlg = compositeDialog_->isChecked();
    info.FileFormat = fileType_->currentIndex() + 1;
    for (size_t i = 0; i < folders_.size(); ++i) {
        info.Folders[i].Path = folders_[i]->text().toStdString();
        info.Folders[i].IsUsed = i == 0 || useFolders_[i]->isChecked();
    }
    record_.Info = info;
    return true;
}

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

DDRTimeDlg::DDRTimeDlg(int& frame, Command commandId)
    : CommonDlg(cmLoadString(commandId == Command::SendToDDR ? StringID::SendToDDRCaption
                                                             : StringID::GoToCaption)),
      frame_(frame)
{
    setObjectName("ddrTimeDlg");
    edit_ = &AddEdit("&Jump To:", "jumpToEdit", 32, {});
}

std::optional<int> DDRTimeDlg::ParseTimeCode(std::string_view text)
{
    std::vector<int> fields;
    size_t start = 0;
    while (fields.size() < 4) {
        const size_t end = text.find_first_of(".:", start);
        fields.push_back(LeadingInteger(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const auto within = [](int value, int end) { return value >= 0 && value < end; };
    const size_t count = fields.size();
    if (count == 1)
        return fields[0] >= 0 ? std::optional(fields[0]) : std::nullopt;
    const int frames = fields[count - 1];
    const int seconds = fields[count - 2];
    const int minutes = count >= 3 ? fields[count - 3] : 0;
    // An hour field is read, and counts, on the recorder's clock of 30 frames a second.
    const int hours = count == 4 ? fields[0] : 0;
    if (!within(frames, 30) || !within(seconds, 60) || !within(minutes, 60) || !within(hours, 100))
        return std::nullopt;
    return ((hours * 60 + minutes) * 60 + seconds) * 30 + frames;
}

bool DDRTimeDlg::OnOk()
{
    const std::string text = edit_->text().toStdString();
    const auto frame = text.empty() ? std::nullopt : ParseTimeCode(text);
    if (!frame) {
        mvMessageBeep();
        return false;
    }
    frame_ = *frame;
    return true;
}

} // namespace movra
