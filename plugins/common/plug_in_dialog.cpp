/*
 * Gives plug-in dialogs their parent, caption, language and modal run, all from a copy of the
 * host's header that is kept for the dialog's lifetime.
 */
#include "plugins/common/plug_in_dialog.h"

#include "platform/module.h"
#include "utility/environment.h"
#include "utility/window/dialog.h"

#include <QApplication>
#include <QLabel>

namespace movra {

bool PlugInDlg::CanBeShown()
{
    // The cast also gives null when there is no application object or only a console one, so both
    // count as having no display.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

PlugInDlg::PlugInDlg(const PlugInHeader& header, const LocalText& caption)
    : QDialog(ToWidget(header.ParentWindow)), header_(header)
{
    setWindowTitle(Text(caption));
}

bool PlugInDlg::Run()
{
    return mvwRunDialog(*this, ToWidget(header_.MainWindow), header_.DialogWindow) == kDialogOk;
}

QString PlugInDlg::Text(const LocalText& text) const
{
    return QString::fromUtf8(text.For(header_));
}

void PlugInDlg::SetPlugInVersionText(QLabel& label)
{
    // Its address lies in this module, which is what tells the path lookup which file to name.
    static const char kInThisModule = 0;
    // Without a version the label keeps the text it had.
    if (const auto version = mvwGetFileVersion(GetModulePath(&kInThisModule)))
        label.setText(QString::fromStdString("Version " + *version));
}

} // namespace movra
