#include "utility/window/dialog.h"

#include "platform/message_box.h"
#include "utility/feedback.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace movra {
namespace {

// A note beside the edit says what is wrong. A message box would take the keyboard away from a user
// who is still typing.
void Refuse(QLineEdit& edit, const char* kind, double minimum, double maximum,
            const QString& restore)
{
    mvMessageBeep();
    edit.setText(restore);
    edit.setFocus();
    edit.selectAll();
    QToolTip::showText(
        edit.mapToGlobal(QPoint(0, edit.height() / 2)),
        QString("Please enter a %1 from %2 to %3.").arg(kind).arg(minimum).arg(maximum), &edit);
}

} // namespace

void mvwMoveDlg(const QWidget* placement, QWidget& dialog)
{
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    const QRect screen = (placement ? placement : &dialog)->screen()->availableGeometry();

    QRect frame = dialog.frameGeometry();
    frame.moveCenter(placement ? placement->mapToGlobal(placement->rect().center())
                               : screen.center());
    // The top left corner wins, so that the title bar of a dialog that is too large can be reached.
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    dialog.move(std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top()));
}

DialogResult mvwRunDialog(QDialog& dialog, const QWidget* placement, MvWindow* dialogWindow)
{
    mvwMoveDlg(placement, dialog);
    MvWindow unasked = nullptr;
    MvWindow& current = dialogWindow ? *dialogWindow : unasked;
    MvWindow before = std::exchange(current, ToWindowHandle(&dialog));
    const bool isConfirmed = RunModal(dialog) == QDialog::Accepted;
    current = before;
    return isConfirmed ? kDialogOk : kDialogCancel;
}

FormDlg::FormDlg(QWidget* owner, const QString& caption)
    : QDialog(owner), form_(new QFormLayout),
      buttons_(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)
{
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(form_);
    column->addSpacing(4);
    buttons_.button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons_.button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    connect(&buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FormDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Tab takes the buttons from left to right. The box orders them so itself, but loses those that
    // it moves in front of the others, such as Reset.
    QList<QAbstractButton*> buttons = buttons_.buttons();
    std::ranges::sort(buttons, {}, [](const QAbstractButton* button) { return button->x(); });
    for (qsizetype i = 1; i < buttons.size(); ++i)
        setTabOrder(buttons[i - 1], buttons[i]);
}

DialogResult FormDlg::Run(const QWidget* placement, MvWindow* dialogWindow)
{
    // The buttons join last, which puts them last in the tab order too.
    layout()->addWidget(&buttons_);
    // The control that takes the focus first shows its text selected, if it is an edit; an edit
    // further on, which has no focus, shows none.
    QWidget* first = nextInFocusChain();
    while (first != this &&
           !(first->focusPolicy() & Qt::TabFocus && first->isEnabled() && first->isVisibleTo(this)))
        first = first->nextInFocusChain();
    if (auto* edit = dynamic_cast<QLineEdit*>(first))
        edit->selectAll();
    return mvwRunDialog(*this, placement, dialogWindow);
}

void FormDlg::accept()
{
    // Want of memory fails this OK alone, before it reaches the buttons' code in Qt.
    bool isTaken = false;
    try {
        isTaken = OnOk();
    } catch (const std::bad_alloc&) {
        OnOkWithoutMemory();
    }
    if (isTaken)
        QDialog::accept();
}

QLineEdit& FormDlg::AddEdit(const QString& label, const char* name, int length, const QString& text,
                            const QString& unit)
{
    constexpr int kLongestShown = 32;
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    edit->setFixedWidth(fontMetrics().horizontalAdvance('0') *
                        (std::min(length, kLongestShown) + 3));
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);

    auto* field = new QHBoxLayout;
    field->addWidget(edit);
    if (!unit.isEmpty())
        field->addWidget(new QLabel(unit));
    field->addStretch();
    form_->addRow(caption, field);
    return *edit;
}

std::optional<int> mvwIntValueCheck(QLineEdit& edit, int minimum, int maximum, int restore)
{
    bool isNumber = false;
    const int value = edit.text().toInt(&isNumber);
    if (isNumber && value >= minimum && value <= maximum)
        return value;
    Refuse(edit, "whole number", minimum, maximum, QString::number(restore));
    return std::nullopt;
}

std::optional<double> mvwDoubleValueCheck(QLineEdit& edit, double minimum, double maximum,
                                          double restore)
{
    bool isNumber = false;
    const double value = edit.text().toDouble(&isNumber);
    if (isNumber && value >= minimum && value <= maximum)
        return value;
    Refuse(edit, "number", minimum, maximum, QString::number(restore, 'f', 2));
    return std::nullopt;
}

} // namespace movra
