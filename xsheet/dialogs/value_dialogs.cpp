/*
 * Asks for the numbers and switches of several commands on cell values, and for a frame to jump
 * to. The constructors turn the caller's record into text and check marks, and OnOk turns them
 * back, field by field, stopping at the first that is refused. The dialogs with number fields
 * gather the values in locals first and assign the record in one step, so a refusal changes
 * nothing. Several arrays run in parallel by index, and their order ties the controls to the
 * fields of the records.
 */
#include "xsheet/dialogs/value_dialogs.h"

#include "core/edit/clipboard.h"
#include "core/entry/typed_values.h"
#include "core/values/value_text.h"
#include "resources/controls/edit_filter.h"
#include "utility/feedback.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace movra {
namespace {

QString Number(double value)
{
    // With two decimals, 0.125 appears rounded, and OnOk reads the value back from the text.
    return QString::number(value, 'f', 2);
}

QLineEdit& Filtered(QLineEdit& edit, EditFilter filter)
{
    mvwSubclassCtrl(edit, filter);
    // Handing back the same field lets a reference member be filtered and bound in one
    // initialiser.
    return edit;
}

QCheckBox* AddCheck(QFormLayout& form, const char* text, const char* name, bool checked)
{
    QCheckBox* box = MakeCheckBox(text, name, checked);
    form.addRow(box);
    return box;
}

} // namespace

CelNumberInputDlg::CelNumberInputDlg(CelNumberInfo& info)
    : CommonDlg("Cel Number Auto Input"), info_(info)
{
    // The order is that of rows, of kLeast in OnOk and of the fields of the record; a change to
    // one needs a change to all.
    const int values[] = {info.From,      info.NumberSkip, info.To,
                          info.FrameSkip, info.Every,      info.Repeat};
    const struct {
        const char* Label;
        const char* Name;
        const char* Unit;
    } rows[] = {{"&From", "fromEdit", ""},
                {"&Number Skip", "numberSkipEdit", ""},
                {"&To", "toEdit", ""},
                {"Frame &Skip", "frameSkipEdit", ""},
                {"&Every", "everyEdit", "Frames"},
                {"&Repeat", "repeatEdit", "Times"}};
    for (size_t i = 0; i < edits_.size(); ++i)
        edits_[i] =
            &AddEdit(rows[i].Label, rows[i].Name, 4, QString::number(values[i]), rows[i].Unit);
}

bool CelNumberInputDlg::OnOk()
{
    // The least of each and the value that replaces a wrong one.
    constexpr int kLeast[] = {1, 0, 1, 0, 1, 1};
    // The two skips may be 0, the others start at 1: a Frame Skip of 0 passes, while an Every of 0
    // is refused and replaced by 1.
    int values[6];
    for (size_t i = 0; i < edits_.size(); ++i) {
        const auto value = mvwIntValueCheck(*edits_[i], kLeast[i], kMaxFrames, kLeast[i]);
        if (!value)
            return false;
        values[i] = *value;
    }
    // The fields are filled by position, in the order in which the constructor listed them.
    info_ = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

// The distance is held in pixels and shown in the sheet's unit, so it is converted here and again
// in OnOk.
FollowDlg::FollowDlg(FollowInfo& info, const ScoreSettings& sheet)
    : CommonDlg("Follow Setup"), info_(info), sheet_(sheet),
      distance_(Filtered(AddEdit("&Distance:", "distanceEdit", 12,
                                 Number(cmConvertUnit(info.Distance, sheet.Resolution, sheet.Unit,
                                                      Conversion::PixelsToUnit)),
                                 UnitName(sheet.Unit)),
                         EditFilter::SignedNumber)),
      angle_(Filtered(AddEdit("&Angle:", "angleEdit", 12, Number(info.Angle), "degrees"),
                      EditFilter::SignedNumber)),
      in_(AddEdit("&In Frames:", "inFramesEdit", 4, QString::number(info.InFrames))),
      out_(AddEdit("&Out Frames:", "outFramesEdit", 4, QString::number(info.OutFrames)))
{}

bool FollowDlg::OnOk()
{
    constexpr double kLimit = 10000;
    // The replacement for a wrong distance is the one from the record, converted because the field
    // and its limits are in the sheet's unit and not in pixels.
    const double shown =
        cmConvertUnit(info_.Distance, sheet_.Resolution, sheet_.Unit, Conversion::PixelsToUnit);
    const auto distance = mvwDoubleValueCheck(distance_, -kLimit, kLimit, shown);
    // Each check runs only if the one before it passed, so the user is told of one wrong field at
    // a time. A value in out therefore means that all four are there.
    const auto angle =
        distance ? mvwDoubleValueCheck(angle_, -kLimit, kLimit, info_.Angle) : std::nullopt;
    const auto in = angle ? mvwIntValueCheck(in_, 0, kMaxFrames, info_.InFrames) : std::nullopt;
    const auto out = in ? mvwIntValueCheck(out_, 0, kMaxFrames, info_.OutFrames) : std::nullopt;
    if (!out)
        return false;
    info_ = {cmConvertUnit(*distance, sheet_.Resolution, sheet_.Unit, Conversion::UnitToPixels),
             *angle, *in, *out};
    return true;
}

RandomInputDlg::RandomInputDlg(RandomInputInfo& info) : CommonDlg("Random Input"), info_(info)
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Start"), 0, 1);
    grid->addWidget(new QLabel("End"), 0, 2);
    // The order is plus start, plus end, minus start, minus end, in names, values and ranges_
    // alike.
    const char* names[] = {"plusStartEdit", "plusEndEdit", "minusStartEdit", "minusEndEdit"};
    const double values[] = {info.PlusStart, info.PlusEnd, info.MinusStart, info.MinusEnd};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(Number(values[i]));
        edit->setObjectName(names[i]);
        edit->setMaxLength(12);
        edit->setFixedWidth(fontMetrics().horizontalAdvance('0') * 12);
        // Both ranges are typed without a sign; which one a number belongs to is told by its line.
        mvwSubclassCtrl(*edit, EditFilter::UnsignedNumber);
        ranges_[i] = edit;
        grid->addWidget(edit, 1 + i / 2, 1 + i % 2);
    }
    auto* plus = new QLabel("&Plus Range:");
    auto* minus = new QLabel("&Minus Range:");
    // The shortcut of a label moves the focus to its buddy, here the start of each range.
    plus->setBuddy(ranges_[0]);
    minus->setBuddy(ranges_[2]);
    grid->addWidget(plus, 1, 0);
    grid->addWidget(minus, 2, 0);
    Form().addRow(grid);
    // The other code knows the switches by index: 0 is Relative and 1 is Alternation.
    switches_ = {
        AddCheck(Form(), "&Relative Value", "relativeCheck", info.Relative),
        AddCheck(Form(), "Plus/Minus Value &Alternation", "alternationCheck", info.Alternation),
        AddCheck(Form(), "&Integer Only", "integerCheck", info.IntegerOnly),
        AddCheck(Form(), "&Same Value For Same Cel", "sameCelCheck", info.SameValueForSameCel)};
    // Alternation means something only for offsets that add to the values.
    const auto follow = [this] { switches_[1]->setEnabled(switches_[0]->isChecked()); };
    connect(switches_[0], &QCheckBox::clicked, this, follow);
    // The signal comes with clicks alone, so the state at opening has to be set by a direct call.
    // Disabling Alternation leaves its check mark as it was.
    follow();
}

bool RandomInputDlg::OnOk()
{
    constexpr double kLimit = 10000;
    // These replace a wrong entry and stand in the order of the fields on the screen.
    const double last[] = {info_.PlusStart, info_.PlusEnd, info_.MinusStart, info_.MinusEnd};
    double values[4];
    for (int i : {0, 1, 2, 3}) {
        const auto value = mvwDoubleValueCheck(*ranges_[i], 0, kLimit, last[i]);
        if (!value)
            return false;
        values[i] = *value;
    }
    // The record takes both starts before both ends, while the screen goes line by line, hence the
    // order 0, 2, 1, 3.
    info_ = {values[0],
             values[2],
             values[1],
             values[3],
             switches_[0]->isChecked(),
             switches_[1]->isChecked(),
             switches_[2]->isChecked(),
             switches_[3]->isChecked()};
    return true;
}

CalculationDlg::CalculationDlg(CalculationInfo& info)
    : CommonDlg("Calculation"), info_(info),
      operand_(Filtered(AddEdit("&Value:", "valueEdit", 12, Number(info.Operand)),
                        EditFilter::SignedNumber))
{
    // The order must follow the values of Operation, which are taken to start at 1.
    const char* texts[] = {"&Multiply", "&Divide", "&Add", "&Subtract"};
    const char* names[] = {"multiplyRadio", "divideRadio", "addRadio", "subtractRadio"};
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        operations_[i] = new QRadioButton(texts[i]);
        operations_[i]->setObjectName(names[i]);
        row->addWidget(operations_[i]);
    }
    const int checked = static_cast<int>(info.Op) - 1;
    // An operation outside the four, such as a value of 0, falls back to Multiply, so one button
    // is checked from the start.
    operations_[checked >= 0 && checked < 4 ? checked : 0]->setChecked(true);
    Form().addRow(row);
}

bool CalculationDlg::OnOk()
{
    constexpr double kLimit = 10000;
    const auto operand = mvwDoubleValueCheck(operand_, -kLimit, kLimit, info_.Operand);
    if (!operand)
        return false;
    int checked = 0;
    // The search stops at 3 without asking that button, since Subtract is what remains when the
    // first three are not checked.
    while (checked < 3 && !operations_[checked]->isChecked())
        ++checked;
    // Undoes the shift made in the constructor: Add is button 2 and is stored as 3.
    info_ = {*operand, static_cast<Operation>(checked + 1)};
    return true;
}

JumpFrameDlg::JumpFrameDlg(const ScoreWindow& window, int& frame)
    : CommonDlg("Jump To Frame"), window_(window), frame_(frame),
      edit_(AddEdit(
          "&Jump To:", "frameEdit", 20,
          QString::fromStdString(cmFrameToText(frame, cmGetScoreWndInfo(window).Score.Header))))
{}

bool JumpFrameDlg::OnOk()
{
    int frame = 0;
    // The text is parsed into a local, so the caller's frame is untouched when this fails.
    if (cmParseFrameText(window_, edit_.text().left(32).toStdString(), frame)) {
        frame_ = frame;
        return true;
    }
    mvMessageBeep();
    // The refused text gives way to the frame that the parse left in the local, which is 0 if it
    // set none, and is selected for typing over.
    edit_.setText(
        QString::fromStdString(cmFrameToText(frame, cmGetScoreWndInfo(window_).Score.Header)));
    edit_.selectAll();
    return false;
}

SelectivePasteDlg::SelectivePasteDlg(SelectivePasteMask& mask)
    : CommonDlg("Selective Paste"), mask_(mask)
{
    // The index is also that of kSwitches and of boxes_. Entries 0 to 7 belong to the pegbar and 8
    // to 17 to the layer, which is why some texts appear twice.
    const char* texts[] = {
        "Position X", "Position Y", "Position Z", "Scale X",     "Scale Y",       "Rotation",
        "Center X",   "Center Y",   "Position X", "Position Y",  "Scale X",       "Scale Y",
        "Rotation",   "Center X",   "Center Y",   "&Cel Number", "&Transparency", "&Motion Blur"};
    const ClipboardRange clipboard = cmGetClipboardRange();
    auto* group = new QGroupBox("Paste Contents");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Pegbar"), 0, 0);
    grid->addWidget(new QLabel("Layer"), 0, 1);
    for (int i = 0; i < int(kSwitchCount); ++i) {
        auto* box = new QCheckBox(texts[i]);
        box->setObjectName(QString("paste%1Check").arg(i));
        // What was copied decides what can be pasted: nothing here for an effect track, and for a
        // camera column all but 15 and 16, the cel number and the transparency.
        const bool fits = clipboard.Kind != TrackKind::Effect &&
                          (clipboard.Owner != ColumnOwner::Camera || i < 15 || i == 17);
        box->setEnabled(fits);
        // A box that does not fit is shown unchecked even if the mask has its switch.
        box->setChecked(fits && mask.Has(SelectivePasteMask::kSwitches[i]));
        boxes_[i] = box;
        grid->addWidget(box, i < 8 ? 1 + i : 1 + i - 8, i < 8 ? 0 : 1);
    }
    Form().addRow(group);
}

bool SelectivePasteDlg::OnOk()
{
    for (int i = 0; i < int(kSwitchCount); ++i) {
        // A disabled box says nothing about the user's choice, so its switch keeps its value in
        // the mask for a later paste that it fits.
        if (boxes_[i]->isEnabled())
            mask_.Set(SelectivePasteMask::kSwitches[i], boxes_[i]->isChecked());
    }
    return true;
}

} // namespace movra
