// What the Export dialog's controls do, and reading them on OK.
#include "app/export/export_dialog.h"

#include "app/export/ddr_time_dialog.h"
#include "app/export/export_setup_dialogs.h"
#include "app/shell/plug_ins.h"
#include "core/edit/score_window.h"
#include "core/entry/typed_values.h"
#include "core/messages/pending_error.h"
#include "core/messages/string_table.h"
#include "core/values/value_text.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/recorder.h"
#include "render/export/run.h"
#include "resources/dialogs.h"
#include "ui/preferences/records.h"
#include "utility/feedback.h"
#include "utility/window/convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

namespace movra {
namespace {

// The presets follow the entry "Custom".
constexpr int kPresetCount = int(StringID::LastCameraSize) - int(StringID::FirstCameraSize);
constexpr int kMaxExportSide = 9999;
constexpr int kMaxStill = 1000;
constexpr int kMaxCount = 6000;

// The text of a preset, "09 : 1024 * 768": after its own number, the first two numbers.
std::pair<QString, QString> PresetSize(int index)
{
    // The index counts from the first real preset, so 1 is added to step over "Custom". The
    // example splits into "09", ":", "1024" and "768"; mid(1) drops the preset's own number and
    // the filter drops the colon, leaving the two sides.
    const QStringList tokens = QString(mvLoadString(StringID::FirstCameraSize + (index + 1)))
                                   .split(QRegularExpression("[ *]"), Qt::SkipEmptyParts)
                                   .mid(1)
                                   .filter(QRegularExpression("^[0-9]"));
    return tokens.size() >= 2 ? std::pair(tokens[0], tokens[1]) : std::pair(QString(), QString());
}

// A recorder that was found failed with a code, or none was found and the pending error says so.
void ShowRecorderFailure(QWidget& dialog, bool isFound, int err)
{
    if (isFound)
        cmSetDDRErrorID(err != 0 ? err : MVERR_DEVICE_FAILURE);
    cmShowErrorMessage(ToWindowHandle(&dialog));
}

} // namespace

// Capabilities of the plug-in picked in the type list, or 0 when it can't be looked up. List
// positions count from 0 and plug-in indexes from 1, hence the + 1.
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

// Sets what can be used from the present state of the boxes, the type list and the first folder.
// It changes no setting, so it can run after any change, but it reads controls of all three groups
// and needs them all to exist.
void ExportDlg::Enable()
{
    const bool isFiles = fileExport_->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{fileType_, fileSetup_, width_, height_, preset_})
        control->setEnabled(isFiles);
    for (size_t i = 0; i < folders_.size(); ++i) {
        folders_[i]->setEnabled(isFiles);
        // The box of location 1 stays disabled because that folder is in use whenever files are
        // written.
        useFolders_[i]->setEnabled(isFiles && i > 0);
    }
    for (QAbstractButton* radio : size_->buttons())
        radio->setEnabled(isFiles);
    const uint32_t capabilities = ChosenPlugInCapabilities();
    // While files are chosen, only a movie plug-in without the sound capability greys this button.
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

    // Recording alone is enough for OK, while a file export needs location 1 filled in.
    // ReadFileSettings checks that folder again, since with both exports chosen the recorder
    // enables OK by itself.
    Buttons()
        .button(QDialogButtonBox::Ok)
        ->setEnabled(isRecording || (isFiles && !folders_[0]->text().isEmpty()));
}

void ExportDlg::SelectFolder(int index)
{
    FileRequest request = {.Place = {this, parentWidget(), nullptr},
                           .Title = mvLoadString(StringID::SelectExportFolder),
                           .InitialDir = folders_[size_t(index)]->text().toStdString()};
    if (!mvwSelectFolderDlg(request))
        return;
    folders_[size_t(index)]->setText(QString::fromStdString(request.File));
    // Picking a folder for locations 2 to 4 also puts it to use; the box of location 1 is checked
    // from the start.
    if (index > 0)
        useFolders_[size_t(index)]->setChecked(true);
    // setText does not emit textEdited, so the edit's own connection won't refresh the OK button
    // here.
    Enable();
}

void ExportDlg::ChoosePreset()
{
    QMenu menu(this);
    for (int i = 0; i < kPresetCount; ++i) {
        QAction* action = menu.addAction(mvLoadString(StringID::FirstCameraSize + (i + 1)));
        action->setCheckable(true);
        action->setChecked(i == presetIndex_);
        action->setData(i);
    }
    // The remembered entry lies over the button.
    const QPoint at = preset_->mapToGlobal(QPoint(0, 0));
    // The menu is moved up by the height of the entries above the remembered one. If that entry's
    // top is 40 pixels down, the menu opens 40 pixels above the button's top edge.
    const QAction* chosen =
        menu.exec(at - QPoint(0, menu.actionGeometry(menu.actions()[presetIndex_]).top()));
    if (!chosen)
        return;
    presetIndex_ = chosen->data().toInt();
    const auto [width, height] = PresetSize(presetIndex_);
    width_->setText(width);
    height_->setText(height);
    // Filling the edits from code does not emit textEdited, so the radio that typing would check
    // is checked here.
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

// The native test comes first, so a plug-in with both capabilities gets the still dialog. Both
// dialogs edit record_.Info itself, which OnOk later copies, so their changes are part of what OK
// confirms.
void ExportDlg::RunSetup()
{
    const uint32_t capabilities = ChosenPlugInCapabilities();
    if ((capabilities & FPCAP_NATIVE) != 0)
        ExportStillDlg(record_.Info).Ask();
    else if ((capabilities & FPCAP_SOUND) != 0)
        ExportMovieDlg(record_.Info).Ask();
}

// Looks the recorder up again on each press, so the machine named in the preferences at that
// moment is the one that moves. The sign of the step gives the direction.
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
    // With all frames chosen, the range already in the record stands. A batch returns here too, so
    // the code below runs for a single sheet only and relies on a sheet being open, which
    // cmExportCommand checks before it asks.
    if (range_->checkedId() == kAllFrames || !IsSingleSheet())
        return true;
    const ScoreWindow* sheet = cmGetScoreWindow();
    int from = 0;
    int to = 0;
    const ScoreSettings& settings = cmGetScoreWndInfo(*sheet).Score.Header;
    // A text that can't be read is replaced by the frame the record held. Neither end is stored
    // until both have passed, so a refusal leaves the range whole.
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

// The size, for files.
bool ExportDlg::ReadFileSettings(ExportInfo& info)
{
    if (folders_[0]->text().isEmpty())
        return false;
    if (size_->checkedId() != kGivenSize) {
        // Both sides get the same marker instead of pixels. MakeSizeRow compares the width with
        // these markers to find the radio to check next time.
        info.Width = info.Height =
            size_->checkedId() == kCurrentSize ? kCameraSize : kHalfCameraSize;
        return true;
    }
    // Width may still hold a size marker from an earlier choice, so the value passed along with
    // the range is kept at 1 or more. The height is checked only once the width has passed.
    const auto width = mvwIntValueCheck(*width_, 1, kMaxExportSide, std::max(info.Width, 1));
    const auto height =
        width ? mvwIntValueCheck(*height_, 1, kMaxExportSide, std::max(info.Height, 1))
              : std::nullopt;
    if (!height)
        return false;
    info.Width = *width;
    info.Height = *height;
    return true;
}

// The in-point and the still frames, for the recorder.
bool ExportDlg::ReadRecorderSettings(ExportInfo& info)
{
    if (inPoint_->checkedId() == kSheetInPoint) {
        info.In = {-1, -1, -1, -1};
    } else {
        // These ends are exclusive, hence the - 1 below, and stand in the order of the edits in
        // timeCode_: hours, minutes, seconds, frames.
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
    return true;
}

bool ExportDlg::OnOk()
{
    // All reading goes into a copy, and the record is replaced only at the end. A value refused
    // halfway therefore leaves the record as it was.
    ExportInfo info = record_.Info;
    info.DoesExportHardDisk = fileExport_->isChecked();
    // A disabled box can still be checked, so both states are needed for the recorder to count as
    // chosen.
    info.DoesExportDDR = ddrExport_->isChecked() && ddrExport_->isEnabled();
    if ((info.DoesExportHardDisk && !ReadFileSettings(info)) ||
        (info.DoesExportDDR && !ReadRecorderSettings(info)) || !ReadFrames(info))
        return false;
    // This must follow ReadFrames, which may have changed EndFrame. A sheet ending at frame 99
    // allows steps up to 100; an empty sheet ends at -1, which gives 0 and is raised to 1 so that
    // the range is not empty.
    const int maxStep = IsSingleSheet() ? info.EndFrame + 1 : kMaxCount;
    const auto step = mvwIntValueCheck(*frameStep_, 1, std::max(maxStep, 1), 1);
    if (!step)
        return false;
    info.FrameStep = *step;
    info.DoesExportScoreInfo = scoreInfo_->isChecked();
    // The number of info frames is checked only when the info is wanted; otherwise the earlier
    // number is kept.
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
    record_.Info = std::move(info);
    return true;
}

} // namespace movra
