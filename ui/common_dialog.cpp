#include "ui/common_dialog.h"

#include "ui/drawing/glyphs.h"
#include "ui/hub.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>

namespace movra {

CommonDlg::CommonDlg(const QString& caption) : FormDlg(GetFrameWindow(), caption) {}

bool CommonDlg::Ask()
{
    return Run(GetFrameWindow()) == kDialogOk;
}

bool IsOwnDialogOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

void FillComboFromStrings(QComboBox& combo, StringID first, StringID last, int selection)
{
    for (auto id = static_cast<int>(first); id <= static_cast<int>(last); ++id)
        combo.addItem(cmLoadString(static_cast<StringID>(id)));
    combo.setCurrentIndex(selection);
}

void CreateButtonBitmap(QAbstractButton& button)
{
    const QPixmap arrow = GetGlyphIcon(Glyph::Collapse);
    button.setIcon(arrow);
    button.setIconSize(arrow.size());
}

} // namespace movra
