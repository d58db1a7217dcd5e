// The colour chooser of the effects' dialogs, and the button that shows a colour and opens it.
#pragma once

#include <QPushButton>

#include <cstdint>

namespace movra {

/// The system's colour chooser, opened on `color` (0x00BBGGRR) and speaking the language of the
/// dialog that opens it (an MV_LANGUAGE_ value). True, with the choice in `color`, when the user
/// confirms it. The custom colours are those of the whole process.
bool ChooseEffectColor(QWidget* owner, uint32_t& color, uint32_t language);

class ColorWell : public QPushButton {
public:
    ColorWell(const char* name, uint32_t color, uint32_t language);

    uint32_t Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t color_;
};

} // namespace movra
