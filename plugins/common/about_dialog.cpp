/*
 * Shows a small modal box with a product line, a version, a maker and an OK button.
 * RunPlugInAboutBox builds it on the stack and answers 0 whether or not it could be shown.
 */
#include "plugins/common/plug_in_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace movra {
namespace {

constexpr int kLeastTextWidth = 240;

class PlugInAboutDlg : public PlugInDlg {
public:
    PlugInAboutDlg(const PlugInHeader& header, const LocalText& caption,
                   const LocalText& productLine)
        : PlugInDlg(header, caption)
    {
        setObjectName("plugInAboutDlg");
        auto* layout = new QVBoxLayout(this);
        // The dialog keeps to the size its contents ask for, and the user can't resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        auto* box = new QGroupBox;
        layout->addWidget(box);
        auto* lines = new QVBoxLayout(box);
        AddLine(*lines, "productLabel", Text(productLine));
        SetPlugInVersionText(AddLine(*lines, "versionLabel", "Version 1.0.0"));
        AddLine(*lines, "makerLabel", "Drosel");

        auto* ok = new QPushButton("OK");
        ok->setObjectName("okButton");
        layout->addWidget(ok, 0, Qt::AlignHCenter);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }

private:
    // Labels start without a parent; adding them to the box's layout gives them one, which deletes
    // them with the dialog. The label is returned so that the version line can be changed
    // afterwards.
    static QLabel& AddLine(QLayout& lines, const char* name, const QString& text)
    {
        auto* label = new QLabel(text);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        // A hint of 180 gives a width of 240, and one of 300 stays 300.
        label->setMinimumWidth(std::max(kLeastTextWidth, label->sizeHint().width()));
        lines.addWidget(label);
        return *label;
    }
};

} // namespace

int RunPlugInAboutBox(const PlugInHeader& header, const LocalText& caption,
                      const LocalText& productLine)
{
    if (PlugInDlg::CanBeShown())
        PlugInAboutDlg(header, caption, productLine).Run();
    return 0;
}

} // namespace movra
