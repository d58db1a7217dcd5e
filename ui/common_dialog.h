// How the program's dialogs work. A command hands one a record; OK checks the controls and writes
// the record whole, and Cancel leaves it alone. Meanwhile no other window takes input.
#pragma once

#include "core/messages/string_table.h"
#include "utility/window/dialog.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace movra {

class CommonDlg : public FormDlg {
public:
    explicit CommonDlg(const QString& caption);

    /// Runs it over the frame, and answers whether it was confirmed.
    bool Ask();

protected:
    void OnOkWithoutMemory() noexcept override;
};

/// Whether a dialog or a message box is waiting for the user.
bool IsOwnDialogOpen();

/// Adds the texts of a range of ids, and selects one of them.
void FillComboFromStrings(QComboBox& combo, StringID first, StringID last, int selection);

/// Gives a button the arrow that says that it drops a menu down.
void CreateButtonBitmap(QAbstractButton& button);

/// A check box with the name that finds it.
QCheckBox* MakeCheckBox(const QString& text, const char* name, bool isChecked);

/// A button beside the form's controls, which Enter does not press: Enter stays OK's.
QPushButton* MakeButton(const QString& text, const char* name);

} // namespace movra
