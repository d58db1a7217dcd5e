/*
 * Builds a status bar and reaches it through one file-wide QPointer. The main window owns the bar,
 * and the pointer turns null when the bar is deleted, which is what the other functions test for.
 * The second text part, the progress bar and the Cancel button share one row, and ShowProgress
 * switches between them.
 */
#include "utility/window/status_bar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include <array>

namespace movra {
namespace {

constexpr QSize kSecondPartSize(200, 18);

struct StatusBar : QStatusBar {
    StatusBar()
    {
        auto* rest = new QWidget;
        auto* row = new QHBoxLayout(rest);
        row->setContentsMargins({});
        for (QWidget* second : std::array<QWidget*, 2>{&Parts[1], &Progress}) {
            second->setFixedSize(kSecondPartSize);
            row->addWidget(second);
        }
        row->addWidget(&Cancel);
        row->addStretch();

        // Neither what the parts show nor whether they do may change the layout.
        for (QWidget* part : std::array<QWidget*, 2>{&Parts[0], rest})
            part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        for (QLabel& part : Parts)
            part.setTextFormat(Qt::PlainText);
        addPermanentWidget(&Parts[0], 2);
        addPermanentWidget(rest, 1);

        Parts[0].setObjectName("statusText");
        Progress.setObjectName("progressBar");
        Progress.hide();
        Cancel.setObjectName("cancelWorkButton");
        Cancel.setText("Cancel");
        Cancel.setFixedHeight(kSecondPartSize.height());
        Cancel.setFocusPolicy(Qt::NoFocus);
        Cancel.hide();
    }

    // These are members, though the layout gives them parents. They are destroyed before the
    // QStatusBar base and leave their parents then, so Qt does not delete them a second time.
    std::array<QLabel, 2> Parts;
    QProgressBar Progress;
    QToolButton Cancel;
};

QPointer<StatusBar> bar;

} // namespace

void mvwCreateStatusBar(QMainWindow& window)
{
    bar = new StatusBar;
    window.setStatusBar(bar);
}

void mvwSetBarText(const QString& text, int part)
{
    if (bar && part >= 0 && part < std::ssize(bar->Parts))
        bar->Parts[part].setText(text);
}

void ShowProgress(const BarProgress* progress)
{
    if (!bar)
        return;
    // Must be read before setVisible below changes it.
    const bool appears = progress && bar->Progress.isHidden();
    bar->Parts[1].setVisible(!progress);
    bar->Cancel.setVisible(progress && progress->CanCancel);
    bar->Progress.setVisible(progress != nullptr);
    if (!progress)
        return;
    bar->Progress.setFormat(progress->Caption);
    // A range of 0 to 0 would turn QProgressBar into a busy indicator, so there is at least one
    // step.
    bar->Progress.setRange(0, std::max(progress->StepCount, 1));
    // QProgressBar ignores a value outside its range, so a step past the end is shown as the end.
    bar->Progress.setValue(std::min(progress->Step, bar->Progress.maximum()));
    // The event loop may not turn until the work is done.
    if (appears)
        bar->Progress.parentWidget()->layout()->activate();
    bar->repaint();
}

QAbstractButton* FindCancelButton()
{
    return bar && bar->Cancel.isVisible() ? &bar->Cancel : nullptr;
}

} // namespace movra
