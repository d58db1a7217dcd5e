#include "plugins/common/effect/dialogs/effect_dialog.h"

#include "utility/feedback.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace movra {

EffectDlg::EffectDlg(const EffectDescription& description, const PlugInHeader& header,
                     const LocalText& groupTitle, const char* versionText)
    : PlugInDlg(header, description.Dialog)
{
    setObjectName("effectDlg");
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    group_ = new QGroupBox(Text(groupTitle));
    group_->setObjectName("setupGroup");
    top->addWidget(group_);
    side_ = new QWidget;
    side_->setObjectName("sidePanel");
    top->addWidget(side_);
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
    auto* ok = new QPushButton("OK");
    ok->setObjectName("okButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton(isJapanese ? "ｷｬﾝｾﾙ" : "Cancel");
    cancel->setObjectName("cancelButton");
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    bottom->addWidget(cancel, 0, Qt::AlignBottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void EffectDlg::accept()
{
    if (OnOk())
        QDialog::accept();
}

void EffectDlg::Beep()
{
    mvMessageBeep();
}

} // namespace movra
