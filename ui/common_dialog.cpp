#include "ui/common_dialog.h"

#include "ui/drawing/glyphs.h"
#include "ui/hub.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>

namespace movra {

CommonDlg::CommonDlg(const QString& caption) : FormDlg(GetFrameWindow(), caption)
{
    // A narrow form would cut the caption short, beside the title bar's buttons.
    constexpr int kTitleBarButtons = 120;
    const int captionWidth = fontMetrics().horizontalAdvance(caption) + kTitleBarButtons;
    Form().addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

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
