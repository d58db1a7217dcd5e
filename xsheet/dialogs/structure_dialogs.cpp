/*
 * Asks for what the commands on frames, layers, pegbars and cel banks need: a count, a name, a
 * side of the current item or a colour. Each constructor fills the controls from a record that it
 * keeps by reference, and OnOk writes the record once the input has passed its checks. Returning
 * false from OnOk leaves the record as it was. Names go through IsNewName, whichever dialog asks
 * for them.
 */
#include "xsheet/dialogs/structure_dialogs.h"

#include "core/messages/pending_error.h"
#include "resources/dialogs.h"
#include "ui/hub.h"
#include "utility/feedback.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace movra {
namespace {

// "Before" and "After" a current item, with one of them checked.
QRadioButton* AddSides(QFormLayout& form, const char* label, bool before)
{
    auto* beforeButton = new QRadioButton("&Before");
    auto* afterButton = new QRadioButton("&After");
    beforeButton->setObjectName("beforeRadio");
    afterButton->setObjectName("afterRadio");
    (before ? beforeButton : afterButton)->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(beforeButton);
    row->addWidget(afterButton);
    row->addStretch();
    // Adding the row gives both buttons the same parent, which makes them exclude each other. So
    // the caller needs the Before button alone: when it is not checked, After is.
    form.addRow(label, row);
    return beforeButton;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The colour of a pegbar's frame, on a button that chooses another.
class ColorSwatch : public QPushButton {
public:
    // Keeps a reference, so a later change of the owner's colour shows at the next repaint.
    // TapInsertDlg makes the swatch before its color_ has a value, so the colour must not be read
    // here.
    ColorSwatch(const ColorRef& color) : color_(color)
    {
        setObjectName("colorButton");
        setFixedSize(48, 24);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        // The outline adds a pixel to the right and below, so 6 there and 5 on the other sides
        // leave an even margin of 5.
        const QRect swatch = rect().adjusted(5, 5, -6, -6);
        // Red is in the lowest byte, then green, then blue: 0x0000FF is pure red.
        painter.fillRect(swatch, QColor(color_ & 0xFF, color_ >> 8 & 0xFF, color_ >> 16 & 0xFF));
        painter.setPen(Qt::black);
        painter.drawRect(swatch);
    }

private:
    const ColorRef& color_;
};

struct NamePurpose {
    const char* Caption;
    const char* Label;
    // The names among which the new one must be unique.
    NameKind Kind;
};

// PurposeOf uses the value of NameFor as the index, so the entries must keep its order: TapRename
// is 2 and finds "Pegbar Rename".
constexpr NamePurpose kNamePurposes[] = {
    {"Layer Insert", "&New Layer Name:", NameKind::CameraOrLayer},
    {"Layer Rename", "&New Layer Name:", NameKind::CameraOrLayer},
    {"Pegbar Rename", "&New Pegbar Name:", NameKind::Tap},
    {"CelBank Rename", "&New CelBank Name:", NameKind::CelBank},
};

const NamePurpose& PurposeOf(NameFor purpose)
{
    return kNamePurposes[static_cast<int>(purpose)];
}

} // namespace

bool IsNewName(QWidget& dialog, const ScoreData& score, const QString& name, NameKind kind)
{
    // An empty name gets a beep and no message, and is not looked up in the score.
    if (name.isEmpty()) {
        mvMessageBeep();
        return false;
    }
    if (cmIsUniqueName(score, name.toStdString(), kind))
        return true;
    // A kind that is neither a camera or layer nor a pegbar gets the cel bank message.
    const Message taken = kind == NameKind::CameraOrLayer ? Message::LayerNameTaken
                          : kind == NameKind::Tap         ? Message::TapNameTaken
                                                          : Message::CelBankNameTaken;
    cmSetErrorID(taken, {.Force = true});
    cmShowErrorMessage(ToWindowHandle(&dialog));
    return false;
}

// Members are initialised in the order in which the class declares them, so that order also
// decides the order of the rows in the form.
FrameInsertDlg::FrameInsertDlg(FrameInsertInfo& info)
    : CommonDlg("Frame Insert"), info_(info),
      count_(AddEdit("&Insert:", "countEdit", 4, QString::number(info.Count), "Frames")),
      before_(AddSides(Form(), "Current Frame", info.Before))
{}

bool FrameInsertDlg::OnOk()
{
    // The last argument is the value that replaces a wrong count, so a refused one becomes 1.
    const auto count = mvwIntValueCheck(count_, 1, kMaxFrames, 1);
    if (!count)
        return false;
    info_ = {*count, before_->isChecked()};
    return true;
}

FrameDeleteDlg::FrameDeleteDlg(FrameDeleteInfo& info)
    : CommonDlg("Frame Delete"), info_(info),
      count_(AddEdit("&Delete:", "countEdit", 4, QString::number(info.Count), "Frames"))
{}

bool FrameDeleteDlg::OnOk()
{
    const auto count = mvwIntValueCheck(count_, 1, kMaxFrames, 1);
    if (count)
        info_.Count = *count;
    return count.has_value();
}

NameInputDlg::NameInputDlg(const ScoreData& score, NameFor purpose, std::string& name)
    : CommonDlg(PurposeOf(purpose).Caption), score_(score), purpose_(purpose), name_(name),
      edit_(AddEdit(PurposeOf(purpose).Label, "nameEdit", int(kMaxNameLength), Text(name)))
{}

bool NameInputDlg::OnOk()
{
    // The present name of the item counts as taken too, so a rename confirmed without a change is
    // refused.
    if (!IsNewName(*this, score_, edit_.text(), PurposeOf(purpose_).Kind))
        return false;
    name_ = edit_.text().toStdString();
    return true;
}

TapInsertDlg::TapInsertDlg(const ScoreData& score, TapInsertInfo& info)
    : CommonDlg("Pegbar Insert"), score_(score), info_(info),
      name_(AddEdit("&New Pegbar Name", "nameEdit", int(kMaxNameLength), Text(info.Name))),
      before_(AddSides(Form(), "Current Pegbar", info.Before)), swatch_(new ColorSwatch(color_)),
      color_(info.Color)
{
    auto* row = new QHBoxLayout;
    row->addWidget(swatch_);
    row->addStretch();
    Form().addRow("Pegbar Frame Color:", row);
    connect(swatch_, &QPushButton::clicked, this, &TapInsertDlg::ChooseColor);
}

void TapInsertDlg::ChooseColor()
{
    // The colour dialog leaves its choice in the global mv_g_cr, which is read after OK alone;
    // otherwise color_ stays. The record itself gets the colour in OnOk.
    if (mvwColorSelectDlgProc({this, GetFrameWindow()}, "Pegbar Frame Color", color_, 0) ==
        kDialogOk)
        color_ = mv_g_cr;
    // The swatch has no notice of a change to color_ and must be told to repaint.
    swatch_->update();
}

bool TapInsertDlg::OnOk()
{
    if (!IsNewName(*this, score_, name_.text(), NameKind::Tap))
        return false;
    info_ = {name_.text().toStdString(), before_->isChecked(), color_};
    return true;
}

CelBankInsertDlg::CelBankInsertDlg(const ScoreData& score, CelBankInsertInfo& info)
    : CommonDlg("CelBank Insert"), score_(score), info_(info),
      name_(AddEdit("&New CelBank Name", "nameEdit", int(kMaxNameLength), Text(info.Name))),
      before_(AddSides(Form(), "Current CelBank", info.Before))
{}

bool CelBankInsertDlg::OnOk()
{
    // The same name may be used by a layer or a pegbar, since the kind limits the search.
    if (!IsNewName(*this, score_, name_.text(), NameKind::CelBank))
        return false;
    info_ = {name_.text().toStdString(), before_->isChecked()};
    return true;
}

} // namespace movra
