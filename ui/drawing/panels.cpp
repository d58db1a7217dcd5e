/*
 * Draws the selector names and tab strips of the control panels, and turns mouse positions into
 * slider values. DrawTabStrip and TabStripWidth share the edge and padding constants and must keep
 * to the same arithmetic, or the width no longer matches what is drawn. cmMoveSlider keeps the
 * knob's place in the caller's SliderDragInfo and reports a change through its callback, with the
 * value that SliderValueAt computes.
 */
#include "ui/drawing/panels.h"

#include "core/score/accessors.h"

#include <QPainter>

namespace movra {

void DrawSelectorName(QPainter& painter, const ScoreData& score, const QRect& rect, Selector what)
{
    const ScoreHeader header = cmGetScoreHeader(score);
    const ScoreColumn column = CurrentColumn(score);
    std::string name;
    if (what == Selector::CelBank)
        name = cmGetCelBankRecord(score, header.CurrentCelBank).Name;
    else if (what == Selector::Tap)
        name = cmGetTapRecord(score, header.CurrentTap).Name;
    else if (column.IsCamera())
        name = cmGetCameraRecord(score).Name;
    else
        name = cmGetLayerRecord(score, column.Layer).Name;

    // The layer selector also stands for the camera column, so the camera's name can be emphasised
    // too.
    const bool isEmphasised = what == Selector::Layer && TapOf(score, column) == header.CurrentTap;
    painter.setFont(isEmphasised ? GetControlEmphasisFont() : GetControlFont());
    painter.setPen(Qt::black);
    // Measured after the font is set, since the bold one is wider. A text of 40 pixels in a width
    // of 60 is indented by 10; one of 80 would get -10 and starts at the left edge instead.
    const QFontMetrics metrics = painter.fontMetrics();
    const QString text = ToQString(name);
    // Of a name that is too long, the beginning says more than the middle.
    painter.drawText(rect.left() +
                         std::max((rect.width() - metrics.horizontalAdvance(text)) / 2, 0),
                     rect.top() + 2 + metrics.ascent(), text);
}

namespace {

constexpr int kTabEdge = 2;
constexpr int kTabPadding = 16;
constexpr int kSelectedTabPadding = 20;

} // namespace

std::vector<MvRect> DrawTabStrip(QPainter& painter, const QPalette& colors, int x, int right,
                                 const QStringList& labels, int selected)
{
    constexpr int kBase = 21;
    const ColorRef light = ToColorRef(colors.color(QPalette::Light));
    // Both corners are painted, so equal coordinates give a line one pixel thick.
    const auto fill = [&](int left, int top, int lastX, int lastY, ColorRef color) {
        cmFillRect(painter, {left, top, lastX, lastY}, color);
    };
    fill(0, kBase, right - 1, kBase, light);

    // The selected tab stands higher and wider, over the edges that its neighbours would have
    // there.
    std::vector<MvRect> tabs;
    const QFont font = GetControlFont();
    // A selected first tab starts one edge width further left than an unselected one.
    x += selected == 0 ? kTabEdge : 2 * kTabEdge;
    for (int i = 0; i < labels.size(); ++i) {
        const bool isSelected = i == selected;
        const int top = isSelected ? 3 : 5;
        const int left = x;
        // Beside the selected tab an edge is neither drawn nor counted in x, because the selected
        // tab's own edge stands there.
        if (i - 1 != selected) {
            fill(x, top + 2, x, kBase, light);
            fill(x + 1, top + 1, x + 1, top + 1, light);
            x += kTabEdge;
        }
        const int length = QFontMetrics(font).horizontalAdvance(labels[i]) +
                           (isSelected ? kSelectedTabPadding : kTabPadding);
        fill(x, top, x + length - 1, top, light);
        x += length;
        if (i + 1 != selected) {
            // The selected tab's right edge runs down through the base line; another's stops one
            // row above it and leaves the line whole.
            const int foot = isSelected ? kBase : kBase - 1;
            fill(x, top + 1, x, top + 1, 0);
            fill(x + 1, top + 2, x + 1, foot, 0);
            fill(x, top + 2, x, foot, ToColorRef(colors.color(QPalette::Dark)));
            x += kTabEdge;
        }
        // The next tab's left is this x, so the returned rectangles adjoin without a gap, in the
        // order of the labels.
        tabs.push_back({left, top, x, kBase - 1});
        cmDrawTextClipped(painter, {left, top + 3, x, TextAlign::Center}, labels[i], font);
        // Paints over the base line drawn at the start, so that the selected tab opens into the
        // panel below.
        if (isSelected)
            fill(left + 1, kBase, x - 1, kBase, ToColorRef(colors.color(QPalette::Button)));
    }
    return tabs;
}

// The last tab selected: the strip begins furthest right, and only the edge that the selected
// tab covers is left out.
int TabStripWidth(const QStringList& labels)
{
    const QFontMetrics metrics(GetControlFont());
    // Labels of 30 and 40 pixels give 8 + 50 + 60 - 2 = 116. Drawing them with the second selected
    // gets there too: from 4 to 52 after the first tab, then 2 + 60 + 2 more.
    int width = 2 * kTabEdge + kSelectedTabPadding - kTabPadding;
    for (const QString& label : labels)
        width += metrics.horizontalAdvance(label) + kTabPadding + 2 * kTabEdge;
    return width - kTabEdge;
}

void cmMoveSlider(SliderDragInfo& drag, int mouseX)
{
    const int x = std::clamp(mouseX, drag.MinimumX, drag.MaximumX);
    // The empty KnobX of a new drag equals no position, so the first call always reports. The new
    // place is stored before the callback runs, which must be set by then.
    if (std::exchange(drag.KnobX, x) == x)
        return;
    drag.OnValue(x, SliderValueAt(drag, x));
}

int SliderValueAt(const SliderDragInfo& drag, int x)
{
    // Widened to 64 bits so that neither the difference nor the product overflows an int. For x
    // from 10 to 110 and values from 0 to 255, x = 60 gives 255 * 50 / 100 = 127, the fraction
    // being dropped. Both ends of the range come out exactly.
    const int64_t span = int64_t{drag.MaximumValue} - drag.MinimumValue;
    return int(drag.MinimumValue + span * (x - drag.MinimumX) / (drag.MaximumX - drag.MinimumX));
}

} // namespace movra
