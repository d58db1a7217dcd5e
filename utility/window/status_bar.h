// The status bar of a program's main window. Its first part takes two thirds of it; the second is
// 200 pixels wide, and gives way to the progress bar.
#pragma once

#include "utility/export.h"

#include <QString>

class QAbstractButton;
class QMainWindow;

namespace movra {

/// There is one at a time. While there is none, the other calls do nothing.
MV_EXPORT void mvwCreateStatusBar(QMainWindow& window);

MV_EXPORT void mvwSetBarText(const QString& text, int part = 0);

struct BarProgress {
    QString Caption;
    int StepCount = 0;
    bool CanCancel = false;
    int Step = 0;
};

/// Shows how far some work has come; null takes the progress bar away.
void ShowProgress(const BarProgress* progress);

/// The progress bar's Cancel button, while it is shown.
QAbstractButton* FindCancelButton();

} // namespace movra
