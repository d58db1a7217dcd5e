/*
 * Draws the small symbols of the sheet directly in pixels: key marks, header boxes, enable boxes,
 * fold triangles, marker flags and the input panel's button. The public functions build their
 * shapes from a few local helpers and the shared polygon and text primitives. They keep no state,
 * so position, colours and condition all come in as arguments.
 */
#include "xsheet/draw/marks.h"

#include "ui/drawing/primitives.h"

#include <QPainter>

namespace movra {
namespace {

// A rectangle filled up to, and not including, its right and bottom edges.
void Fill(QPainter& painter, const MvRect& rect, ColorRef color)
{
    painter.fillRect(ToQRect(rect), ToQColor(color));
}

void Symbol(QPainter& painter, std::initializer_list<QPoint> points)
{
    cmDrawPolygon(painter, QPolygon(points), kKeyColor, kKeyColor);
}

// The in-between line, down the middle from one row up to another.
void Line(QPainter& painter, int left, int top, int bottom)
{
    // Callers may pass an empty span. The line is two pixels wide to match the blunt tips of the
    // key symbols, which run from x to x + 1.
    if (bottom > top)
        painter.fillRect(QRect(left, top, 2, bottom - top), ToQColor(kInbetweenColor));
}

// An outline along the inside of a rectangle.
void Outline(QPainter& painter, const MvRect& rect)
{
    painter.setPen(ToQColor(kBlack));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the given width and height, hence
    // the - 1.
    painter.drawRect(rect.Left, rect.Top, rect.Right - rect.Left - 1, rect.Bottom - rect.Top - 1);
}

void Bar(QPainter& painter, QPoint at, int width, int height, ColorRef color)
{
    // The corners are the outermost pixels themselves, so a width of 2 runs from at.x() to at.x()
    // + 1.
    cmDrawPolygon(painter,
                  QPolygon({at, at + QPoint(width - 1, 0), at + QPoint(width - 1, height - 1),
                            at + QPoint(0, height - 1)}),
                  color, color);
}

} // namespace

void cmDrawKeyframeMark(QPainter& painter, const MvRect& rect, MarkKind kind, bool showLine,
                        ColorRef background)
{
    const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    // For the 14 by 14 mark part of a cell, cx is 6, so the line takes columns 6 and 7, the middle
    // pair. In the same cell yd is t + 6 and ym is t + 5.
    const int cx = (r - l - 2) / 2;
    const int x = l + cx;
    // Filling first wipes the mark that stood here before, also for MarkKind::None.
    Fill(painter, rect, background);
    const int yd = t + (b - t - 10) / 2 + 4;
    const int ym = t + (b - t - 4) / 2;
    switch (kind) {
    case MarkKind::None:
        break;
    case MarkKind::Inbetween:
        // The switch affects in-betweens alone; the keys below draw their pieces of line
        // regardless.
        if (showLine)
            Line(painter, x, t, b);
        break;
    case MarkKind::Continuous:
        // The tips lie at fixed distances from the top while yd follows the height, so the diamond
        // is symmetrical at a height of 14 or 15. The line stops at the upper tip and goes on
        // below the lower one.
        Line(painter, x, t, t + 2);
        Line(painter, x, t + 12, b);
        Symbol(painter, {{l + 2, yd},
                         {x, t + 2},
                         {x + 1, t + 2},
                         {r - 3, yd},
                         {r - 3, yd + 1},
                         {x + 1, t + 11},
                         {x, t + 11},
                         {l + 2, yd + 1}});
        break;
    case MarkKind::Noncontinuous:
        // Two triangles point away from each other with two rows of background between their
        // bases, which shows the break.
        Line(painter, x, t, ym - 3);
        Line(painter, x, ym + 7, b);
        Symbol(painter, {{l + 3, ym}, {x, ym - 3}, {x + 1, ym - 3}, {r - 4, ym}});
        Symbol(painter, {{l + 3, ym + 3}, {x, ym + 6}, {x + 1, ym + 6}, {r - 4, ym + 3}});
        break;
    case MarkKind::FirstKey:
        // Nothing comes before the first key, so its line runs only downwards; the last key
        // mirrors this.
        Line(painter, x, ym + 4, b);
        Symbol(painter, {{l + 3, ym}, {x, ym + 3}, {x + 1, ym + 3}, {r - 4, ym}});
        break;
    case MarkKind::LastKey:
        Line(painter, x, t, ym);
        Symbol(painter, {{l + 3, ym + 3}, {x, ym}, {x + 1, ym}, {r - 4, ym + 3}});
        break;
    }
}

void cmDrawHeaderCell(QPainter& painter, const MvRect& rect, const QString& text,
                      const ScoreColors& colors)
{
    cmDrawRoundRect(painter, rect, kBlack, colors.Light, {5, 5});
    cmDrawTextClipped(painter, {rect.Left, rect.Top + 1, rect.Right, TextAlign::Center}, text,
                      GetHeaderFont(), kBlack);
}

void cmDrawEnableBox(QPainter& painter, const MvRect& rect, bool enabled, const ScoreColors& colors)
{
    Outline(painter, rect);
    // The ring of one pixel between the two outlines is not painted and keeps what was there.
    const MvRect inside = {rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    Fill(painter, inside, enabled ? kBlack : colors.Lighter);
    Outline(painter, inside);
}

void cmDrawFoldTriangle(QPainter& painter, const MvRect& rect, FoldKind kind, bool shown,
                        bool hasEffects, const ScoreColors& colors)
{
    ColorRef outline = kBlack;
    ColorRef fill = kGreyColor;
    if (kind == FoldKind::Effects) {
        // Without effects, outline and fill are both Lighter, so the triangle vanishes on a ground
        // of that colour.
        outline = hasEffects ? kEffectOutlineColor : colors.Lighter;
        fill = hasEffects ? kEffectColor : colors.Lighter;
    } else if (kind == FoldKind::Sound) {
        fill = kSoundColor;
    }
    const int l = rect.Left, t = rect.Top;
    QPolygon points;
    // A hidden track's triangle points down. A shown one points left for Lower and right for the
    // others. The size is fixed, and only the top left corner of the rectangle is used.
    if (!shown)
        points = {{l, t}, {l, t + 1}, {l + 3, t + 4}, {l + 4, t + 4}, {l + 7, t + 1}, {l + 7, t}};
    else if (kind == FoldKind::Lower)
        points = {{l + 7, t},     {l + 7, t + 7}, {l + 6, t + 7},
                  {l + 3, t + 4}, {l + 3, t + 3}, {l + 6, t}};
    else
        points = {{l, t}, {l, t + 7}, {l + 1, t + 7}, {l + 4, t + 4}, {l + 4, t + 3}, {l + 1, t}};
    cmDrawPolygon(painter, points, outline, fill);
}

void cmDrawMarker(QPainter& painter, int row, int index, const ScoreColors& colors)
{
    const int dy = 15 * row;
    // The strip is cleared before the index is tested, so an index of -1 erases an old flag. Row 2
    // has dy 30 and covers y 130 to 144.
    Fill(painter, {0, 100 + dy, 15, 115 + dy}, colors.Base);
    if (index < 0)
        return;
    cmDrawPolygon(painter,
                  QPolygon({{1, 104 + dy},
                            {9, 104 + dy},
                            {13, 108 + dy},
                            {13, 109 + dy},
                            {9, 113 + dy},
                            {1, 113 + dy}}),
                  kMarkerColor, kMarkerColor);
    cmDrawTextClipped(painter, {1, 103 + dy, 15, TextAlign::Center}, QString::number(index),
                      GetEditFont(), kWhite);
}

void cmDrawInputPanelButton(QPainter& painter, const MvRect& rect, int step, bool panelShown,
                            const ScoreColors& colors)
{
    static constexpr ColorRef kGradient[] = {0xC8C8C8, 0xA0A0A0, 0x505050,
                                             0x505050, 0x282828, 0x141414};
    // Centres an icon of 32 by 8 in a button of 68 by 14. Six bars at 4 pixels each take 24, and
    // the tip takes the other 8.
    const QPoint icon(rect.Left + (68 - 32) / 2, rect.Top + (14 - 8) / 2);
    cmDrawHeaderCell(painter, rect, {}, colors);
    // Returns the point right after the last bar, where the tip joins on. The count must not
    // exceed the six entries of kGradient.
    const auto gradient = [&](int count) {
        for (int j = 0; j < count; ++j)
            Bar(painter, icon + QPoint(4 * j, 0), 2, 8, kGradient[j]);
        return icon + QPoint(4 * count, 0);
    };
    const auto tip = [&](QPoint at) {
        for (int k = 0; k < 4; ++k)
            Bar(painter, at + QPoint(2 * k, k), 2, 8 - 2 * k, kBlack);
    };
    if (step == 0 && !panelShown) {
        cmDrawPolygon(painter,
                      QPolygon({{icon.x() - 4, icon.y()},
                                {icon.x() - 3, icon.y()},
                                {icon.x(), icon.y() + 3},
                                {icon.x(), icon.y() + 4},
                                {icon.x() - 3, icon.y() + 7},
                                {icon.x() - 4, icon.y() + 7}}),
                      kBlack, 0xC8C8C8);
    } else if (step == 0) {
        tip(gradient(6));
    } else if (step == 1) {
        tip(icon - QPoint(4, 0));
    } else {
        // Steps 2 to 7 show one to six bars, so step 7 already looks like the open panel at rest
        // and the animation ends without a jump.
        tip(gradient(step - 1));
    }
}

} // namespace movra
