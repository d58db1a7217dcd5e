/*
 * Builds the frame that the effects' dialogs share: a group box and a side panel above, the
 * product and version lines with OK and Cancel below. A derived class fills the group after this
 * constructor has run, so the tab order is settled only at the first show. OK leads through accept
 * to the derived class's OnOk, which decides whether the dialog closes.
 */
#include "plugins/common/effect/dialogs/effect_dialog.h"

#include "utility/feedback.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace movra {

EffectDlg::EffectDlg(const EffectDescription& description, const PlugInHeader& header,
                     const LocalText& groupTitle, const char* versionText)
    : PlugInDlg(header, description.Dialog)
{
    setObjectName("effectDlg");
    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its size hint, so it grows with controls that are added later.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    group_ = new QGroupBox(Text(groupTitle));
    group_->setObjectName("setupGroup");
    top->addWidget(group_);
    side_ = new QWidget;
    side_->setObjectName("sidePanel");
    top->addWidget(side_);
    // A hidden widget takes no room in the layout, so the panel costs nothing until it is shown.
    side_->hide();

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto* lines = new QVBoxLayout;
    bottom->addLayout(lines);
    auto* product = new QLabel(QString::fromStdString(ProductLine(description, header)));
    product->setObjectName("productLabel");
    lines->addWidget(product);
    auto* version = new QLabel(versionText ? versionText : "Version");
    version->setObjectName("versionLabel");
    lines->addWidget(version);
    if (!versionText)
        SetPlugInVersionText(*version);
    bottom->addStretch();

    const bool isJapanese = header.Language == MV_LANGUAGE_JAPANESE;
    ok_ = new QPushButton("OK");
    ok_->setObjectName("okButton");
    ok_->setDefault(true);
    cancel_ = new QPushButton(isJapanese ? "ｷｬﾝｾﾙ" : "Cancel");
    cancel_->setObjectName("cancelButton");
    bottom->addWidget(ok_, 0, Qt::AlignBottom);
    bottom->addWidget(cancel_, 0, Qt::AlignBottom);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void EffectDlg::showEvent(QShowEvent* event)
{
    // The effect's controls are made after the buttons, which would otherwise come first in the
    // tab order and take the keyboard from them.
    if (!std::exchange(isOrdered_, true)) {
        std::vector<QWidget*> controls;
        // The focus chain is a ring through the dialog, so the walk ends when it comes back to it.
        // Labels and boxes are in it too, hence the test for TabFocus.
        for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
            if (next != ok_ && next != cancel_ && (next->focusPolicy() & Qt::TabFocus) != 0)
                controls.push_back(next);
        }
        QWidget* before = controls.empty() ? nullptr : controls.back();
        // With controls A and B this links B to OK and OK to Cancel. With no controls, the first
        // round only remembers OK.
        for (QWidget* button : {ok_, cancel_})
            before = before ? (setTabOrder(before, button), button) : button;
        // Of a set of radio buttons, the chosen one.
        const auto first = std::ranges::find_if(controls, [this](QWidget* control) {
            const auto* radio = qobject_cast<QRadioButton*>(control);
            // Visibility is asked relative to the dialog, so a control in a side panel that is
            // still hidden is passed over.
            return control->isEnabled() && control->isVisibleTo(this) &&
                   (radio == nullptr || radio->isChecked());
        });
        if (first != controls.end())
            (*first)->setFocus(Qt::TabFocusReason);
    }
    PlugInDlg::showEvent(event);
}

void EffectDlg::accept()
{
    // When OnOk answers false the dialog stays open. Cancel goes to reject and never asks it.
    if (OnOk())
        QDialog::accept();
}

void EffectDlg::Beep()
{
    mvMessageBeep();
}

} // namespace movra
