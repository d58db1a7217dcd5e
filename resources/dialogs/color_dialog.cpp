#include "resources/dialogs/common.h"
#include "utility/window/convert.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <array>

namespace movra {
namespace {

constexpr int kBrightest = 255;

class ColorSelectDlg : public FormDlg {
public:
    ColorSelectDlg(QWidget* owner, const QString& title, uint32_t color, uint32_t foreground)
        : FormDlg(owner, title.isEmpty() ? "Color" : title), swatch_(MakeNamed<QFrame>("swatch"))
    {
        swatch_->setFrameStyle(QFrame::Box | QFrame::Plain);
        swatch_->setAutoFillBackground(true);
        swatch_->setFixedHeight(48);
        Form().addRow(swatch_);
        AddChannel(0, "&R : ", "red");
        AddChannel(1, "&G : ", "green");
        AddChannel(2, "&B : ", "blue");
        auto* button = MakeNamed<QPushButton>("foregroundButton", "Foreground &Color");
        button->setAutoDefault(false);
        Form().addRow(button);
        connect(button, &QPushButton::clicked, this, [this, foreground] { SetColor(foreground); });
        SetColor(color);
    }

private:
    struct Channel {
        QScrollBar* Bar = nullptr;
        QLineEdit* Edit = nullptr;
    };

    void AddChannel(int index, const char* label, const QByteArray& name)
    {
        auto* bar = MakeNamed<QScrollBar>(name + "Bar", Qt::Horizontal);
        bar->setRange(0, kBrightest);
        bar->setPageStep(16);
        bar->setMinimumWidth(200);
        QLineEdit* edit = &AddEdit(label, name + "Edit", 3, {});
        static_cast<QBoxLayout*>(Form().itemAt(Form().rowCount() - 1, QFormLayout::FieldRole))
            ->insertWidget(0, bar, 1);
        channels_.at(index) = {bar, edit};

        connect(bar, &QScrollBar::valueChanged, this, [this, index](int level) {
            SetColor((mv_g_cr & ~(0xFFU << 8 * index)) | level << 8 * index);
        });
        connect(edit, &QLineEdit::textEdited, this, [bar, edit](const QString& text) {
            if (!text.isEmpty())
                bar->setValue(mvwIntValueCheck(*edit, 0, kBrightest, 0).value_or(0));
        });
    }

    void SetColor(uint32_t color)
    {
        mv_g_cr = color;
        for (const Channel& channel : channels_) {
            const int level = int(std::exchange(color, color >> 8) & 0xFF);
            const QSignalBlocker blocker(channel.Bar);
            channel.Bar->setValue(level);
            if (channel.Edit->text().isEmpty() || channel.Edit->text().toInt() != level)
                channel.Edit->setText(QString::number(level));
        }
        QPalette colors;
        colors.setColor(QPalette::Window, ToQColor(mv_g_cr));
        colors.setColor(QPalette::WindowText, Qt::black);
        swatch_->setPalette(colors);
    }

    bool OnOk() override
    {
        mv_g_cr &= 0xFFFFFF;
        return std::ranges::all_of(channels_, [](const Channel& channel) {
            const auto level = mvwIntValueCheck(*channel.Edit, 0, kBrightest, 0);
            channel.Bar->setValue(level.value_or(0));
            return level.has_value();
        });
    }

    QFrame* swatch_;
    std::array<Channel, 3> channels_;
};

} // namespace

DialogResult mvwColorSelectDlgProc(const DialogPlace& place, const QString& title, uint32_t color,
                                   uint32_t foreground)
{
    return ColorSelectDlg(place.Owner, title, color, foreground)
        .Run(place.Owner, place.DialogWindow);
}

} // namespace movra
