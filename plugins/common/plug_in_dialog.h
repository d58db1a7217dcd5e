// The base of every plug-in's dialogs.
//
// The plug-in is unloaded after its call, so Qt must be left holding nothing that points into it:
// keep dialogs on the stack, and use neither Q_OBJECT nor QStringLiteral.
#pragma once

#include "plugins/common/skeleton.h"

#include <QDialog>

class QLabel;

namespace movra {

class PlugInDlg : public QDialog {
public:
    /// Whether the host has a display; one that has none must not be given a dialog.
    static bool CanBeShown();

    PlugInDlg(const PlugInHeader& header, const LocalText& caption);

    /// Places the dialog, tells the host of it while it is open, and answers whether it was
    /// confirmed.
    bool Run();

protected:
    QString Text(const LocalText& text) const;

    /// Shows the version of the plug-in's file in a label.
    static void SetPlugInVersionText(QLabel& label);

private:
    PlugInHeader header_;
};

} // namespace movra
