/*
 * Lets the user edit the parameters of a cell as rows of check box, key mark and number, and hands
 * them back through the caller's record on OK. Clicks on a mark change working_, a copy, at once,
 * while the numbers stay text until OnOk reads them. A row's check box decides whether its number
 * and mark can be changed and whether OnOk takes the row; the position mode combo of a group can
 * in turn switch off its scale rows. Reset returns to opened_, a second copy that stays as it was
 * when the dialog was made.
 */
#include "xsheet/dialogs/parameter_setting_dlg.h"

#include "core/services.h"
#include "core/values/value_text.h"
#include "resources/controls/edit_filter.h"
#include "utility/feedback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace movra {

/// The keyframe mark of a row, which a click changes while it is live.
class KeyMarker : public QWidget {
public:
    KeyMarker(ParamSettingDlg& dialog, int row) : dialog_(dialog), row_(row)
    {
        setObjectName(QString("marker%1").arg(row));
        setFixedSize(kSide, kSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), dialog_.IsMarkerLive(row_) ? QColor(Qt::white)
                                                            : palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle to the right
        // and below, so the rectangle is shrunk to keep it inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const ParamSettingInfo& info = dialog_.Working();
        const KeyFlag key = info.Get(row_).Key;
        if (key == KeyFlag::None)
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const QPoint middle = rect().center();
        // A continuous key is a disc, a noncontinuous one a square of 7 by 7 pixels.
        if (key == KeyFlag::Continuous)
            painter.drawEllipse(middle, 3, 3);
        else
            painter.drawRect(middle.x() - 3, middle.y() - 3, 7, 7);
        // A key on the first or last frame has nothing before or after it to run to.
        if (info.Frame == 0)
            painter.fillRect(2, 2, 2, kSide - 4, Qt::black);
        // With a single frame both tests hold, and the mark gets a bar on each side.
        if (info.Frame == info.FrameCount - 1)
            painter.fillRect(kSide - 4, 2, 2, kSide - 4, Qt::black);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && dialog_.IsMarkerLive(row_))
            dialog_.CycleKey(row_);
        // CycleKey changes the record and repaints nothing itself, so the mark asks for its own
        // repaint.
        update();
    }

private:
    static constexpr int kSide = 14;

    ParamSettingDlg& dialog_;
    int row_;
};

namespace {

// The index is the row number used throughout the dialog, so the order here, in kRowPlaces and in
// kParameterRows must stay the same.
constexpr const char* kRowTexts[kParameterRowCount] = {
    "Position X:", "Position Y:", "Position Z:", "Scale X:",       "Scale Y:",     "Rotation:",
    "Center X:",   "Center Y:",   "Position X:", "Position Y:",    "Scale X:",     "Scale Y:",
    "Rotation:",   "Center X:",   "Center Y:",   "&Transparency:", "&Motion Blur:"};

// Where each row lies in its group: line and pair.
constexpr QPoint kRowPlaces[kParameterRowCount] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0},
                                                   {3, 0}, {3, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1},
                                                   {2, 0}, {3, 0}, {3, 1}, {4, 0}, {4, 1}};

// FollowMode takes the row given here and the one after it, so Scale Y must directly follow Scale
// X in both groups.
constexpr int kScaleXRow = 3;
constexpr int kObjectScaleXRow = 10;

PositionMode ModeOf(const QComboBox& combo)
{
    // Combo indexes start at 0 and the modes at 1, so the items added in MakeGroup must keep the
    // order of PositionMode.
    return static_cast<PositionMode>(combo.currentIndex() + 1);
}

} // namespace

ParamSettingDlg::ParamSettingDlg(ParamSettingInfo& info)
    : CommonDlg("Parameter Settings"), info_(info), opened_(info), working_(info)
{
    auto* units = new QLabel(UnitName(info.Unit));
    units->setObjectName("unitsLabel");
    Form().addRow("Units:", units);
    Form().addRow(MakeGroup("&Pegbar", 0, kFirstObjectRow, tapMode_));
    Form().addRow(
        MakeGroup("&Layer", kFirstObjectRow, kParameterRowCount - kFirstObjectRow, objectMode_));
    auto* reset = Buttons().addButton("&Reset", QDialogButtonBox::ResetRole);
    reset->setObjectName("resetButton");
    connect(reset, &QPushButton::clicked, this, &ParamSettingDlg::Reset);
    // This comes last because it fills the rows and both combos, which the two MakeGroup calls
    // create.
    ShowRows();
}

QWidget* ParamSettingDlg::MakeGroup(const char* title, int firstRow, int rowCount, QComboBox*& mode)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    // This governs the mode combo alone; whether a single row can be used is asked of HasRow
    // below.
    const bool enabled = firstRow < kFirstObjectRow || working_.IsObjectEnabled();
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        Row& controls = rows_[row];
        controls.Check = new QCheckBox(kRowTexts[row]);
        controls.Check->setObjectName(QString("row%1Check").arg(row));
        const QPoint place = kRowPlaces[row];
        // Each pair takes three grid columns, for check box, mark and number: Position Z at {0, 2}
        // has its check box in column 6 and its number in column 8.
        grid->addWidget(controls.Check, place.x(), place.y() * 3);
        // The clicked signal comes from the user and not from setChecked, so code that sets a
        // check box must bring the row up to date itself.
        connect(controls.Check, &QCheckBox::clicked, this, [this, row] { FollowCheck(row); });
        // A row without a value keeps a disabled check box, and its Edit and Marker stay null. The
        // other methods test Edit before they touch such a row.
        if (!working_.HasRow(row)) {
            controls.Check->setEnabled(false);
            continue;
        }
        controls.Marker = new KeyMarker(*this, row);
        controls.Edit = new QLineEdit;
        controls.Edit->setObjectName(QString("row%1Edit").arg(row));
        controls.Edit->setFixedWidth(fontMetrics().horizontalAdvance('0') * 10);
        mvwSubclassCtrl(*controls.Edit, kParameterRows[row].IsSigned ? EditFilter::SignedNumber
                                                                     : EditFilter::UnsignedNumber);
        grid->addWidget(controls.Marker, place.x(), place.y() * 3 + 1);
        grid->addWidget(controls.Edit, place.x(), place.y() * 3 + 2);
    }
    mode = new QComboBox;
    mode->setObjectName(firstRow == 0 ? "tapModeCombo" : "objectModeCombo");
    mode->addItems({"Absolute", "Relative", "Scale Relative"});
    mode->setEnabled(enabled);
    const int scaleRow = firstRow == 0 ? kScaleXRow : kObjectScaleXRow;
    // The combo is captured as a pointer, by copy and after the assignment above, so the lambda
    // does not depend on the reference parameter once this method has returned.
    connect(mode, &QComboBox::activated, this,
            [this, mode, scaleRow] { FollowMode(*mode, scaleRow); });
    auto* info = new QGroupBox("Position Info");
    (new QHBoxLayout(info))->addWidget(mode);
    grid->addWidget(info, 5, 0, 1, 4);
    grid->setColumnStretch(8, 1);
    return group;
}

bool ParamSettingDlg::IsMarkerLive(int row) const
{
    return working_.SingleCell && rows_[row].Check && rows_[row].Check->isChecked();
}

void ParamSettingDlg::CycleKey(int row)
{
    const KeyFlag key = working_.Get(row).Key;
    working_.Set(row, key == KeyFlag::None         ? KeyFlag::Continuous
                      : key == KeyFlag::Continuous ? KeyFlag::Noncontinuous
                                                   : KeyFlag::None);
}

void ParamSettingDlg::ShowRows()
{
    for (int row = 0; row < kParameterRowCount; ++row) {
        Row& controls = rows_[row];
        if (!controls.Edit)
            continue;
        // Lengths are held in pixels and shown in the sheet's unit; ReadValue converts the other
        // way.
        double value = working_.Get(row).Value;
        if (kParameterRows[row].IsLength)
            value = cmConvertUnit(value, working_.Dpi, working_.Unit, Conversion::PixelsToUnit);
        controls.Edit->setText(QString::number(value, 'f', 2));
        controls.Check->setChecked(working_.Apply[row]);
        controls.Edit->setEnabled(working_.Apply[row]);
        controls.Marker->update();
    }
    // The modes start at Absolute on opening and after a reset, and are not read from the record.
    tapMode_->setCurrentIndex(0);
    objectMode_->setCurrentIndex(0);
}

void ParamSettingDlg::FollowCheck(int row)
{
    // The mark is repainted too, because whether it is live depends on the check box.
    if (rows_[row].Edit) {
        rows_[row].Edit->setEnabled(rows_[row].Check->isChecked());
        rows_[row].Marker->update();
    }
}

void ParamSettingDlg::FollowMode(QComboBox& mode, int scaleRow)
{
    // A scale cannot change while the positions follow it.
    const bool byScale = ModeOf(mode) == PositionMode::ScaleRelative;
    for (int row : {scaleRow, scaleRow + 1}) {
        if (!rows_[row].Edit)
            continue;
        // An unchecked row is skipped by OnOk, so the scale is left alone. Going back to another
        // mode frees the check box but does not check it again.
        if (byScale)
            rows_[row].Check->setChecked(false);
        rows_[row].Check->setEnabled(!byScale);
        FollowCheck(row);
    }
}

void ParamSettingDlg::Reset()
{
    // This also undoes the key marks clicked so far, since CycleKey writes them to working_.
    working_ = opened_;
    ShowRows();
    // ShowRows sets the combos from code, which does not send activated, so the scale rows that
    // Scale Relative had disabled must be freed here.
    for (QComboBox* mode : {tapMode_, objectMode_})
        FollowMode(*mode, mode == tapMode_ ? kScaleXRow : kObjectScaleXRow);
}

std::optional<double> ParamSettingDlg::ReadValue(int row, bool checkRange)
{
    // Precondition: the row has a number field. OnOk makes sure of it through HasRow.
    QLineEdit& edit = *rows_[row].Edit;
    const bool isLength = kParameterRows[row].IsLength;
    const auto typed = cmTextToDouble(edit.text().left(31).toStdString());
    // Text that is not a number goes on as 0, and is still refused below because typed is empty.
    double value = typed.value_or(0);
    if (isLength)
        value = cmConvertUnit(value, working_.Dpi, working_.Unit, Conversion::UnitToPixels);
    // The range is checked after the conversion, so for lengths it is a range in pixels.
    const bool inRange = !checkRange || cmCheckParameterRange(value, working_.IdOf(row));
    if (typed && std::isfinite(value) && inRange)
        return value;
    // By now a length is in pixels and must go back to the unit the user typed in.
    const double shown =
        isLength ? cmConvertUnit(value, working_.Dpi, working_.Unit, Conversion::PixelsToUnit)
                 : value;
    edit.setText(QString::number(std::isfinite(shown) ? shown : 0, 'f', 2));
    // With the focus set and the text selected, the next key typed replaces the refused value.
    edit.setFocus();
    edit.selectAll();
    mvMessageBeep();
    return std::nullopt;
}

bool ParamSettingDlg::OnOk()
{
    // Values are gathered in a copy, so a row refused halfway through leaves the caller's record
    // untouched.
    ParamSettingInfo read = working_;
    read.TapMode = ModeOf(*tapMode_);
    read.ObjectMode = ModeOf(*objectMode_);
    for (int row = 0; row < kParameterRowCount; ++row) {
        read.Apply[row] = working_.HasRow(row) && rows_[row].Check->isChecked();
        if (!read.Apply[row])
            continue;
        const bool isPosition = row < 3 || row == kFirstObjectRow || row == kFirstObjectRow + 1;
        const PositionMode mode = row < kFirstObjectRow ? read.TapMode : read.ObjectMode;
        // Under the two relative modes a position is not held to the range of the parameter:
        // Position X is checked under Absolute and not under Relative, while Scale X is checked in
        // any mode.
        const auto value = ReadValue(row, !isPosition || mode == PositionMode::Absolute);
        if (!value)
            return false;
        read.Set(row, *value);
    }
    info_ = read;
    return true;
}

} // namespace movra
