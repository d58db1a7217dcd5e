#include "platform/message_box.h"

#include <QMessageBox>

namespace movra {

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

    const int pressed = dialog.exec();
    if (!isQuestion)
        return Answer::Ok;
    if (pressed == QMessageBox::Yes)
        return Answer::Yes;
    return pressed == QMessageBox::No || box == MessageBox::YesNo ? Answer::No : Answer::Cancel;
}

} // namespace movra
