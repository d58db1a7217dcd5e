// The pictures of the buttons that several windows have.
#pragma once

#include "resources/controls/flat_button.h"

namespace movra {

enum class Glyph {
    PrevArrow,
    NextArrow,
    Collapse,
    Expand,
    Play,
    Stop,
    PrevFrame,
    NextFrame,
    FirstFrame,
    LastFrame,
    Move,
};

/// A glyph by itself, on nothing.
QPixmap GetGlyphIcon(Glyph glyph);

/// A word in a box, for a button of a tool window.
QPixmap MakeTextButtonPicture(QSize size, const QString& label);

/// A picture, and beside it the same one pixel lower and further right, for when it is pressed.
QPixmap MakePressedGlyphStrip(const QPixmap& picture);

/// Makes one of the program's flat buttons. A click that runs out of memory fails alone, before
/// the button's own code in Qt sees it.
FlatButton* CreateFlatButton(QWidget& parent, FlatButtonData data);

/// Makes one as large as its pictures, which are given unpressed. Its tooltip's text leaves the
/// status bar again with the tooltip.
FlatButton* MakeFlatButton(QWidget& parent, QPoint at, const std::vector<QPixmap>& pictures,
                           FlatButtonData data);

} // namespace movra
