/*
 * Builds the form for a sheet's settings and hands the values back only when every field has
 * passed its check. The constructor fills the fields from the caller's settings, the size presets
 * and the two camera edits act on each other while the dialog is open, and OnOk collects the
 * values in a copy that replaces the settings in one assignment. The name is an edit for a new
 * sheet and a label otherwise; name_ is null in the second case, and OnOk tests it before use.
 */
#include "xsheet/settings/score_setting_dlg.h"

#include "resources/controls/edit_filter.h"
#include "utility/feedback.h"
#include "utility/text.h"
#include "utility/window/convert.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace movra {
namespace {

QString Number(int value)
{
    return QString::number(value);
}

// The rows follow the string IDs from first to last, and selection counts them from 0. The combo
// passes to the form.
QComboBox* AddCombo(QFormLayout& form, const QString& label, const char* name, StringID first,
                    StringID last, int selection)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    FillComboFromStrings(*combo, first, last, selection);
    form.addRow(label, combo);
    return combo;
}

// The width and height of a preset such as "12 : 1920 * 1080"; nothing for "Custom".
std::optional<QSize> PresetSize(const QString& preset)
{
    // "12 : 1920 * 1080" splits into "12", ":", "1920" and "1080". The first token is dropped so
    // that the preset's own number is not taken for the width, and ":" fails the digit test, which
    // leaves 1920 and 1080. "Custom" loses its only token and gives nothing.
    QStringList tokens = preset.split(QRegularExpression("[ *]"), Qt::SkipEmptyParts);
    if (!tokens.isEmpty())
        tokens.removeFirst();
    std::vector<int> numbers;
    // Empty parts were skipped in the split, so each token has a first character to look at.
    for (const QString& token : tokens) {
        if (token.front().isDigit())
            numbers.push_back(token.toInt());
    }
    return numbers.size() >= 2 ? std::optional(QSize(numbers[0], numbers[1])) : std::nullopt;
}

} // namespace

// The rows are made in the initializer list, in the order in which the header declares the
// members, not in the order written here. The settings are held by reference and must outlive the
// dialog. Units and sheet views are enums whose first listed value is 1, hence the - 1 for the
// row.
ScoreSettingDlg::ScoreSettingDlg(ScoreSettings& settings, Mode mode)
    : CommonDlg(mvLoadString(mode == Mode::NewScore ? StringID::NewScoreCaption
                                                    : StringID::GeneralSettingsCaption)),
      settings_(settings),
      frames_(AddEdit("&Frames :", "framesEdit", 4, Number(settings.FrameCount))),
      layers_(AddEdit("&Layers :", "layersEdit", 3, Number(settings.LayerCount))),
      cameraWidth_(
          AddEdit("Camera &Width :", "cameraWidthEdit", 4, Number(settings.CameraWidth), "pixels")),
      cameraHeight_(AddEdit("Camera &Height :", "cameraHeightEdit", 4,
                            Number(settings.CameraHeight), "pixels")),
      sizePreset_(AddCombo(Form(), "&Size :", "sizePresetCombo", StringID::FirstCameraSize,
                           StringID::LastCameraSize, 0)),
      units_(AddCombo(Form(), "&Units :", "unitsCombo", StringID::FirstUnit, StringID::LastUnit,
                      int(settings.Unit) - 1)),
      resolution_(AddEdit("Standard &Resolution :", "resolutionEdit", 4,
                          Number(settings.Resolution), "dpi")),
      frameRate_(AddEdit("F&PS :", "fpsEdit", 3, Number(settings.FrameRate))),
      sheetView_(AddCombo(Form(), "Sheet &View :", "sheetViewCombo", StringID::FirstSheetView,
                          StringID::LastSheetView, int(settings.FrameDisplay) - 1)),
      pageLength_(
          AddEdit("Frames Per Pa&ge :", "framesPerPageEdit", 3, Number(settings.PageLength))),
      guideInterval_(AddEdit("Guide Li&ne :", "guideLineEdit", 2, Number(settings.GuideInterval)))
{
    // The other rows exist by now, so the name is inserted at row 0 to stand above them.
    const QString name = ToQString(settings.Name);
    if (mode == Mode::NewScore) {
        name_ = new QLineEdit(name);
        name_->setObjectName("nameEdit");
        name_->setMaxLength(int(kMaxNameLength));
        mvwSubclassCtrl(*name_, EditFilter::FileName);
        Form().insertRow(0, "&Name :", name_);
    } else {
        auto* shown = new QLabel(name);
        shown->setObjectName("nameLabel");
        // A name such as "<b>1</b>" is shown as typed, not taken for markup.
        shown->setTextFormat(Qt::PlainText);
        Form().insertRow(0, "Name :", shown);
    }
    // These signals come only from the user's own actions. The setText calls after a chosen preset
    // do not send textEdited, so the preset stays selected, and setCurrentIndex does not send
    // activated, so typing a width does not overwrite the height.
    connect(sizePreset_, &QComboBox::activated, this, [this](int index) { OnSizePreset(index); });
    for (QLineEdit* side : {&cameraWidth_, &cameraHeight_})
        connect(side, &QLineEdit::textEdited, this, [this] { sizePreset_->setCurrentIndex(0); });
}

bool ScoreSettingDlg::Ask(ScoreSettings& settings, Mode mode)
{
    ScoreSettingDlg dialog(settings, mode);
    // The static Ask hides the one inherited from CommonDlg, so that one has to be named in full.
    return dialog.CommonDlg::Ask();
}

void ScoreSettingDlg::OnSizePreset(int index)
{
    // A preset without two numbers leaves the camera edits as they are.
    if (const auto size = PresetSize(sizePreset_->itemText(index))) {
        cameraWidth_.setText(Number(size->width()));
        cameraHeight_.setText(Number(size->height()));
    }
}

bool ScoreSettingDlg::OnOk()
{
    // A name made of spaces alone is refused as well.
    if (name_ && name_->text().trimmed().isEmpty()) {
        mvMessageBeep();
        name_->setFocus();
        return false;
    }
    // Each field's smallest and largest value, both allowed, and the fixed number handed to the
    // check as its restore value. The order of the entries is the order of the checks.
    const struct {
        QLineEdit& Edit;
        int Minimum;
        int Maximum;
        int Restore;
        int ScoreSettings::*Field;
    } kChecks[] = {
        {frames_, 4, kMaxFrames, 48, &ScoreSettings::FrameCount},
        {layers_, 1, kMaxLayers, 4, &ScoreSettings::LayerCount},
        {cameraWidth_, 60, kMaxCameraSide, 720, &ScoreSettings::CameraWidth},
        {cameraHeight_, 60, kMaxCameraSide, 540, &ScoreSettings::CameraHeight},
        {resolution_, 12, kMaxResolution, 72, &ScoreSettings::Resolution},
        {frameRate_, 4, kMaxFrameRate, 24, &ScoreSettings::FrameRate},
        {pageLength_, 16, kMaxPageLength, 144, &ScoreSettings::PageLength},
        {guideInterval_, 4, kMaxGuideInterval, 6, &ScoreSettings::GuideInterval},
    };
    // Starts as a copy, so that settings without a field here keep their values, and a check that
    // fails halfway leaves the caller's settings untouched.
    ScoreSettings checked = settings_;
    for (const auto& check : kChecks) {
        const auto value =
            mvwIntValueCheck(check.Edit, check.Minimum, check.Maximum, check.Restore);
        if (!value)
            return false;
        checked.*check.Field = *value;
    }
    if (name_)
        checked.Name = std::string(CutText(name_->text().toStdString(), kMaxNameLength));
    // The reverse of the constructor's - 1: row 0 stands for the value 1.
    checked.Unit = static_cast<LengthUnit>(units_->currentIndex() + 1);
    checked.FrameDisplay = static_cast<FrameMode>(sheetView_->currentIndex() + 1);
    settings_ = checked;
    return true;
}

} // namespace movra
