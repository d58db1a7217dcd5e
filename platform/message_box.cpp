#include "platform/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

namespace movra {
namespace {

// Room for the window's icon and buttons beside its title.
constexpr int kTitleBarExtra = 160;

// A box sizes itself to its text, and a short text would leave too little of the title bar for
// the title, which the window manager would then cut.
void FitTitle(QMessageBox& dialog)
{
    QFont font = dialog.font();
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + kTitleBarExtra;
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

Answer ShowMessageBox(MvWindow owner, std::string_view title, std::string_view text, MessageBox box)
{
    const bool isQuestion = box != MessageBox::Warning;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (isQuestion)
        buttons = QMessageBox::Yes | QMessageBox::No;
    if (box == MessageBox::YesNoCancel)
        buttons |= QMessageBox::Cancel;

    QMessageBox dialog(isQuestion ? QMessageBox::Question : QMessageBox::Warning,
                       QString::fromUtf8(title.data(), qsizetype(title.size())), {}, buttons,
                       ToWidget(owner));
    // The text holds file names, which must not be taken for markup.
    dialog.setTextFormat(Qt::PlainText);
    dialog.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    dialog.setDefaultButton(isQuestion ? QMessageBox::Yes : QMessageBox::Ok);
    FitTitle(dialog);

    const int pressed = RunModal(dialog);
    if (!isQuestion)
        return Answer::Ok;
    if (pressed == QMessageBox::Yes)
        return Answer::Yes;
    return pressed == QMessageBox::No || box == MessageBox::YesNo ? Answer::No : Answer::Cancel;
}

int RunModal(QDialog& dialog)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = dialog.exec();
    // A window that the answer has hidden, or that went with it, is not brought back.
    if (!active || !active->isVisible() || QApplication::activeWindow() == active)
        return result;
    active->activateWindow();
    if (focus && focus->window() == active && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    return result;
}

} // namespace movra
