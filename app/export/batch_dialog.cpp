/*
 * Lets the user put together and order the sheets of a batch export. The rows of the list widget
 * are a working copy of the caller's vector, which is changed only when OnOk writes them back.
 * Enable fits the buttons to the rows and has to run whenever their number or the current row
 * changes.
 */
#include "app/export/batch_dialog.h"

#include "xsheet/file/score_files.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace movra {

// The vector is held by reference and must outlive the dialog.
BatchSetupDlg::BatchSetupDlg(std::vector<std::string>& sheets)
    : CommonDlg("Batch Setup"), sheets_(sheets), list_(new QListWidget)
{
    setObjectName("batchSetupDlg");
    list_->setObjectName("sheetList");
    list_->setMinimumSize(420, 220);
    for (const std::string& sheet : sheets)
        list_->addItem(QString::fromStdString(sheet));
    auto* buttons = new QVBoxLayout;
    auto* add = MakeButton("&Add...", "addButton");
    auto* remove = MakeButton("&Delete", "deleteButton");
    auto* up = MakeButton("Move &Up", "upButton");
    auto* down = MakeButton("Move D&own", "downButton");
    for (QPushButton* button : {add, remove, up, down})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addLayout(buttons);
    Form().addRow(row);
    Buttons().button(QDialogButtonBox::Ok)->setText("Export");

    connect(list_, &QListWidget::currentRowChanged, this, [this] { Enable(); });
    connect(add, &QPushButton::clicked, this, [this] { Add(); });
    connect(remove, &QPushButton::clicked, this, [this] {
        // takeItem gives up ownership, so the item must be deleted here; without a current row it
        // returns null, which is harmless to delete.
        delete list_->takeItem(list_->currentRow());
        Enable();
    });
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    Enable();
}

void BatchSetupDlg::Add()
{
    if (const auto path = AskForScoreFile()) {
        list_->addItem(QString::fromStdString(*path));
        list_->setCurrentRow(list_->count() - 1);
    }
    Enable();
}

void BatchSetupDlg::Move(int offset)
{
    const int row = list_->currentRow();
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= list_->count())
        return;
    // The row is taken out before the insertion, so target counts without it. Moving B down in A,
    // B, C leaves A, C and inserts at 2, which gives A, C, B.
    list_->insertItem(target, list_->takeItem(row));
    list_->setCurrentRow(target);
}

void BatchSetupDlg::Enable()
{
    // The row is -1 when none is current, which disables the three buttons below. Of 3 rows, row 2
    // can move up but not down.
    const int row = list_->currentRow();
    const int count = list_->count();
    Buttons().button(QDialogButtonBox::Ok)->setEnabled(count > 0);
    findChild<QPushButton*>("deleteButton")->setEnabled(row >= 0);
    findChild<QPushButton*>("upButton")->setEnabled(row > 0);
    findChild<QPushButton*>("downButton")->setEnabled(row >= 0 && row < count - 1);
}

bool BatchSetupDlg::OnOk()
{
    sheets_.clear();
    for (int row = 0; row < list_->count(); ++row)
        sheets_.push_back(list_->item(row)->text().toStdString());
    return !sheets_.empty();
}

} // namespace movra
