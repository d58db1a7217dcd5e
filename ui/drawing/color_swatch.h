// The button of a dialog that shows a colour and offers the colour chooser.
#pragma once

#include "core/score/header.h"

#include <QPushButton>

namespace movra {

class ColorSwatch : public QPushButton {
public:
    /// The colour changes when the chooser is confirmed; `title` is the chooser's.
    ColorSwatch(ColorRef& color, const char* name, QString title);

private:
    void Choose();
    void paintEvent(QPaintEvent* event) override;

    ColorRef& color_;
    QString title_;
};

} // namespace movra
