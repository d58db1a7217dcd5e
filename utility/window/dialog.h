// Helpers for dialogs.
#pragma once

#include "platform/handles.h"
#include "utility/export.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <optional>

class QFormLayout;
class QLineEdit;

namespace movra {

/// How a dialog ends.
enum DialogResult { kDialogOk = 1, kDialogCancel = 2 };

/// Centres a dialog over a window, or over the screen for null, and keeps it on that screen.
MV_EXPORT void mvwMoveDlg(const QWidget* placement, QWidget& dialog);

/// Places a dialog so, and runs it while the program's other windows take no input. Meanwhile
/// `*dialogWindow`, if there is such a variable, holds it.
MV_EXPORT DialogResult mvwRunDialog(QDialog& dialog, const QWidget* placement,
                                    MvWindow* dialogWindow = nullptr);

/// A form over the buttons OK and Cancel, as large as it needs to be.
class MV_EXPORT FormDlg : public QDialog {
public:
    FormDlg(QWidget* owner, const QString& caption);

    /// As mvwRunDialog.
    DialogResult Run(const QWidget* placement, MvWindow* dialogWindow = nullptr);

    void accept() final;

protected:
    /// Checks the controls and takes their values. False keeps the dialog open.
    virtual bool OnOk() { return true; }

    /// OK has found no memory for what it takes: the dialog stays open, and this tells the user.
    virtual void OnOkWithoutMemory() noexcept {}

    void showEvent(QShowEvent* event) override;

    QFormLayout& Form() { return *form_; }
    QDialogButtonBox& Buttons() { return buttons_; }

    /// Adds a labelled edit of at most `length` characters, with a unit after it if one is given.
    QLineEdit& AddEdit(const QString& label, const char* name, int length, const QString& text,
                       const QString& unit = {});

private:
    QFormLayout* form_;
    QDialogButtonBox buttons_;
};

/// The number in an edit. If it holds none within the range, the user is told so, `restore` is put
/// in its place, and the answer is nothing.
MV_EXPORT std::optional<int> mvwIntValueCheck(QLineEdit& edit, int minimum, int maximum,
                                              int restore);
MV_EXPORT std::optional<double> mvwDoubleValueCheck(QLineEdit& edit, double minimum, double maximum,
                                                    double restore);

} // namespace movra
