#include "plugins/common/effect/dialogs/color_dialog.h"

#include "plugin-manager/api/plug_in.h"
#include "utility/window/convert.h"

#include <QApplication>
#include <QColorDialog>
#include <QLibraryInfo>
#include <QPainter>
#include <QTranslator>

#include <array>
#include <optional>

namespace movra {
namespace {

// The property of the application that says the custom colours have been given their first
// values. The table itself is Qt's, so it outlives the plug-in, which is unloaded after each call.
constexpr const char* kCustomColorsSet = "movraEffectCustomColorsSet";

constexpr std::array<uint32_t, 16> kFirstCustomColors = {
    0x000000, 0x3F0000, 0x7F0000, 0xFF0000, 0x007F00, 0x00FF00, 0x7F7F00, 0xFFFF00,
    0x00007F, 0x0000FF, 0x7F007F, 0xFF00FF, 0x007F7F, 0x00FFFF, 0x7F7F7F, 0xFFFFFF};

void FillCustomColorsOnce()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application->property(kCustomColorsSet).toBool())
        return;
    for (int i = 0; i < int(kFirstCustomColors.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(kFirstCustomColors[i]));
    application->setProperty(kCustomColorsSet, true);
}

// The size of a well: 26 x 13 of the units that dialogs are measured in.
QSize WellSize(const QFontMetrics& metrics)
{
    return {26 * metrics.averageCharWidth() / 4, 13 * metrics.height() / 8};
}

// Has the standard dialogs speak Japanese while it lives, when Qt's texts for it are installed.
class JapaneseStandardTexts {
public:
    JapaneseStandardTexts()
    {
        if (translator_.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&translator_);
    }
    ~JapaneseStandardTexts() { QCoreApplication::removeTranslator(&translator_); }

    JapaneseStandardTexts(const JapaneseStandardTexts&) = delete;
    JapaneseStandardTexts& operator=(const JapaneseStandardTexts&) = delete;

private:
    QTranslator translator_;
};

} // namespace

bool ChooseEffectColor(QWidget* owner, uint32_t& color, uint32_t language)
{
    FillCustomColorsOnce();
    std::optional<JapaneseStandardTexts> texts;
    if (language == MV_LANGUAGE_JAPANESE)
        texts.emplace();
    const QColor chosen =
        QColorDialog::getColor(ToQColor(color), owner, {}, QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return false;
    color = ToColorRef(chosen);
    return true;
}

ColorWell::ColorWell(const char* name, uint32_t color, uint32_t language) : color_(color)
{
    setObjectName(name);
    setFlat(true);
    setFixedSize(WellSize(fontMetrics()) + QSize(1, 1));
    connect(this, &QPushButton::clicked, [this, language] {
        if (ChooseEffectColor(window(), color_, language))
            window()->update();
    });
}

void ColorWell::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect well({0, 0}, WellSize(fontMetrics()));
    painter.fillRect(well, ToQColor(color_));
    painter.setPen(hasFocus() ? palette().highlight().color() : Qt::black);
    painter.drawRect(well);
}

} // namespace movra
