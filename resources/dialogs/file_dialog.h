// The base of the open, save and sound dialogs: Qt's own, which unlike the desktop's can be added
// to.
#pragma once

#include "resources/dialogs/common.h"

#include <QFileDialog>

#include <functional>

class QComboBox;
class QLineEdit;

namespace movra {

class FileDlg : public QFileDialog {
public:
    FileDlg(FileRequest& request, AcceptMode mode);

    /// If the dialog is confirmed, fills in the request and the first two arguments.
    bool Run();

protected:
    QLineEdit& NameEdit() const;
    QComboBox& TypeList() const;

    /// The whole path of what is selected or typed; empty for nothing.
    QString SelectedPath() const;

    /// Has `listener` told whenever that changes.
    void WatchSelection(std::function<void()> listener);

    void AddAtRight(QWidget* panel);
    void AddBelow(QLayout* row);

    void showEvent(QShowEvent* event) override;

    const FileRequest& Request() const { return request_; }

private:
    void FitDetailColumns();
    void WidenSideBar();

    FileRequest& request_;
};

} // namespace movra
