// A button that shows a colour and lets the user choose another.
#pragma once

#include <QPushButton>

namespace movra {

/// The system's colour chooser, opened on `color` (0x00BBGGRR). True, with the choice in `color`,
/// when the user confirms it. The custom colours are those of the whole process.
bool ChooseEffectColor(QWidget* owner, uint32_t& color);

class ColourWell : public QPushButton {
public:
    ColourWell(const char* name, uint32_t color);

    uint32_t Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t color_;
};

} // namespace movra
