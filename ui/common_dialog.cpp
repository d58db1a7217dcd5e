/*
 * Holds what the program's dialogs share: a base that runs a form over the frame window and
 * reports a lack of memory, and helpers that make and fill its controls.
 */
#include "ui/common_dialog.h"

#include "core/messages/pending_error.h"
#include "ui/drawing/glyphs.h"
#include "ui/hub.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace movra {

CommonDlg::CommonDlg(const QString& caption) : FormDlg(GetFrameWindow(), caption)
{
    // A narrow form would cut the caption short, beside the title bar's buttons.
    constexpr int kTitleBarButtons = 120;
    const int captionWidth = fontMetrics().horizontalAdvance(caption) + kTitleBarButtons;
    // The spacer has no height and serves only to hold the form at least as wide as the caption
    // needs.
    Form().addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

bool CommonDlg::Ask()
{
    return Run(GetFrameWindow()) == kDialogOk;
}

void CommonDlg::OnOkWithoutMemory() noexcept
{
    FailForWantOfMemory("CommonDlg_OnCommand failure :");
    IfMemoryAllows([this] { cmShowErrorMessage(ToWindowHandle(this)); });
}

bool IsOwnDialogOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

void FillComboFromStrings(QComboBox& combo, StringID first, StringID last, int selection)
{
    // Counts in int because an enum class has no increment. The last id is included, and the
    // selection is an index into the list, not an id.
    for (auto id = static_cast<int>(first); id <= static_cast<int>(last); ++id)
        combo.addItem(mvLoadString(static_cast<StringID>(id)));
    combo.setCurrentIndex(selection);
}

void CreateButtonBitmap(QAbstractButton& button)
{
    const QPixmap arrow = GetGlyphIcon(Glyph::Collapse);
    button.setIcon(arrow);
    button.setIconSize(arrow.size());
}

QCheckBox* MakeCheckBox(const QString& text, const char* name, bool isChecked)
{
    // Made without a parent, so the caller has to put it into a layout or a widget that will own
    // it.
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(isChecked);
    return box;
}

QPushButton* MakeButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace movra
