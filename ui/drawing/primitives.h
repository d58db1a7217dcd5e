// Exact drawing, pixel by pixel. Painters here have no antialiasing and no scaling.
#pragma once

#include "core/score/header.h"
#include "utility/window/convert.h"

#include <QFont>

#include <optional>

class QLineEdit;
class QPainter;

namespace movra {

/// The fonts of the panels and grids. They fit a row of 15 pixels.
QFont GetControlFont();
QFont GetControlEmphasisFont();
inline constexpr auto GetEditFont = GetControlFont;
inline constexpr auto GetHeaderFont = GetControlFont;
inline constexpr auto GetHeaderEmphasisFont = GetControlEmphasisFont;
inline constexpr auto GetCellFont = GetControlFont;

/// Paints both ends, unless they are the same point.
void cmDrawLine(QPainter& painter, QPoint from, QPoint to, ColorRef color, int width = 1);

/// Fills a rectangle and also its right and bottom edge.
void cmFillRect(QPainter& painter, const MvRect& rect, ColorRef color);

/// Inverts a rectangle's colours, on a painter that draws into a QImage or a widget.
void cmInvertRect(QPainter& painter, const MvRect& rect);

/// A filled rectangle with its outline inside it, and corners that are quarters of an ellipse of
/// that size; none for plain ones.
void cmDrawRoundRect(QPainter& painter, const MvRect& rect, ColorRef pen, ColorRef fill,
                     QSize corner = {0, 0});

/// A closed outline through the points, filled if a colour is given for that.
void cmDrawPolygon(QPainter& painter, const QPolygon& points, ColorRef pen,
                   std::optional<ColorRef> fill);

enum class TextAlign { Left = 1, Right, Center };

/// Where a line of text goes.
struct TextSlot {
    int Left;
    int Top;
    int Right;
    TextAlign Align = TextAlign::Left;
};

/// Draws a text. One that is too long is cut to one character fewer than would fit.
void cmDrawTextClipped(QPainter& painter, const TextSlot& slot, const QString& text,
                       const QFont& font, ColorRef color = 0);

/// The same into an image of 24 or 32 bits, with every character that fits.
void cmDrawImageTextClipped(MemHandle image, const TextSlot& slot, const QString& text,
                            const QFont& font, ColorRef color);

/// Puts a text into an edit and selects it, ready to be typed over.
void cmSetEditText(QLineEdit& edit, const QString& text);

} // namespace movra
