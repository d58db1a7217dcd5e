/*
 * Asks for the size of a new picture or canvas, or for the width of a line. The numbers leave
 * through the globals mv_g_nNewWidth, mv_g_nNewHeight and mv_g_nWinResizePos, not through the
 * DialogResult. A constructor fills them with the starting values, and OnOk replaces them once the
 * fields have passed their checks, so a caller reads them after the dialog has run. The size and
 * line dialogs share mv_g_nNewWidth, so running one overwrites what the other left there.
 */
#include "resources/dialogs/common.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>

namespace movra {
namespace {

constexpr QSize kSmallest(128, 64);
constexpr QSize kLargest(20000, 20000);
constexpr QSize kUsual(640, 480);

class SizeDlg : public FormDlg {
public:
    SizeDlg(QWidget* owner, const char* caption, QSize size, const char* widthLabel,
            const char* heightLabel)
        : FormDlg(owner, caption),
          width_(AddEdit(widthLabel, "widthEdit", 5, QString::number(size.width()), "pixels")),
          height_(AddEdit(heightLabel, "heightEdit", 5, QString::number(size.height()), "pixels"))
    {
        mv_g_nNewWidth = size.width();
        mv_g_nNewHeight = size.height();
    }

private:
    bool OnOk() override
    {
        // The height is checked only when the width has passed. The globals change only if both
        // have, so a refused entry cannot leave a new width beside an old height.
        const auto width =
            mvwIntValueCheck(width_, kSmallest.width(), kLargest.width(), kUsual.width());
        const auto height = width ? mvwIntValueCheck(height_, kSmallest.height(), kLargest.height(),
                                                     kUsual.height())
                                  : std::nullopt;
        if (!width || !height)
            return false;
        mv_g_nNewWidth = *width;
        mv_g_nNewHeight = *height;
        return true;
    }

    QLineEdit& width_;
    QLineEdit& height_;
};

class ImageResizeDlg : public SizeDlg {
public:
    ImageResizeDlg(QWidget* owner, QSize size)
        : SizeDlg(owner, "Canvas Size", size, "&Width       :", "&Height      :")
    {
        // The ids run from 1 to 9, row by row from the top left. Id 5 belongs to i = 4, which
        // lands in row 1, column 1.
        constexpr int kMiddle = 5;
        auto* grid = new QGridLayout;
        // A button group is exclusive by default, which makes these check boxes act like radio
        // buttons.
        auto* anchors = new QButtonGroup(this);
        for (int i = 0; i < 9; ++i) {
            auto* anchor = new QCheckBox;
            anchor->setObjectName(QString("anchor%1Check").arg(i + 1));
            anchors->addButton(anchor, i + 1);
            grid->addWidget(anchor, i / 3, i % 3);
        }
        // The empty fourth column takes the spare width, so the nine boxes stay close together.
        grid->setColumnStretch(3, 1);
        auto* label = new QLabel("&Position    :");
        label->setBuddy(anchors->button(kMiddle));
        Form().addRow(label, grid);
        connect(anchors, &QButtonGroup::idClicked, this, [](int id) { mv_g_nWinResizePos = id; });
        // The click must follow the connect: it runs the handler, which sets mv_g_nWinResizePos to
        // 5 even if the user touches no box.
        anchors->button(kMiddle)->click();
    }
};

class LineDlg : public FormDlg {
public:
    LineDlg(QWidget* owner, int width)
        : FormDlg(owner, "Line"),
          width_(AddEdit("&Width  :", "widthEdit", 2, QString::number(width), "pixels"))
    {
        mv_g_nNewWidth = width;
    }

private:
    bool OnOk() override
    {
        const auto width = mvwIntValueCheck(width_, 1, 99, 1);
        // A failed check gives no value, and the global is then written back unchanged.
        mv_g_nNewWidth = width.value_or(mv_g_nNewWidth);
        return width.has_value();
    }

    QLineEdit& width_;
};

} // namespace

DialogResult mvwNewFileDlgProc(const DialogPlace& place, int width, int height)
{
    const QImage copied = QGuiApplication::clipboard()->image();
    // A picture on the clipboard overrides the caller's size. The result is then brought into the
    // limits OnOk checks, so a copied 100 x 30000 is offered as 128 x 20000.
    const QSize size = copied.isNull() ? QSize(width, height) : copied.size();
    return SizeDlg(place.Owner, "New", size.expandedTo(kSmallest).boundedTo(kLargest),
                   "&Width  :", "&Height :")
        .Run(place.Placement, place.DialogWindow);
}

DialogResult mvwLineDlgProc(const DialogPlace& place, int width)
{
    return LineDlg(place.Owner, width).Run(place.Placement, place.DialogWindow);
}

DialogResult mvwImageResizeDlgProc(const DialogPlace& place, int width, int height)
{
    return ImageResizeDlg(place.Owner, {width, height}).Run(place.Placement, place.DialogWindow);
}

} // namespace movra
