/*
 * Paints the visible part of the sheet into a page image. cmRedrawScore draws whole parts chosen
 * by flags, while cmRedrawExposedScore draws just the rows or columns that a scroll brought in.
 * Both go through the same functions for single frame numbers, sound rows and cells, and cell
 * contents come from ShowCell. The drawing functions pass the rectangles they touched to Note.
 */
#include "xsheet/draw/page.h"

#include "xsheet/draw/cell_text.h"
#include "xsheet/draw/marks.h"

#include "core/sound/sound_track.h"
#include "ui/drawing/primitives.h"

namespace movra {
namespace {

constexpr int kGridWidth = 68;
// With rows of 15 pixels this is 72 rows and one more pixel for the closing line.
constexpr int kGridHeight = 1081;

// White cells with their grid lines, for the frame numbers and for each column: what rows without
// frames show, and what rows with frames are drawn over.
const QImage& EmptyGridBitmap()
{
    // Built on the first call and then reused. It holds only colours that no scheme changes, so
    // one image serves all windows.
    static const QImage grid = [] {
        QImage image(kGridWidth, kGridHeight, QImage::Format_RGB32);
        image.fill(ToQColor(kWhite));
        QPainter painter(&image);
        const QColor line = ToQColor(kGridColor);
        painter.fillRect(0, 0, kGridWidth, 1, line);
        painter.fillRect(0, kGridHeight - 1, kGridWidth, 1, line);
        // The left edge, the divider between mark and value, and the right edge.
        for (const int x : {0, 15, kGridWidth - 1})
            painter.fillRect(x, 0, 1, kGridHeight, line);
        for (int y = kRowHeight; y < kGridHeight; y += kRowHeight)
            painter.fillRect(0, y, kGridWidth - 1, 1, line);
        return image;
    }();
    return grid;
}

// A frame as the frame column counts it: a number within a unit, and the unit where one begins.
struct FrameCount {
    int Number;
    std::optional<int> Unit;
};

FrameCount CountFrame(const ScoreSettings& sheet, int frame)
{
    // The unit is set only on the first frame of a unit. At 24 frames a second, frame 48 gives
    // number 0 and unit 2. With pages of 72 and counting from 1, frame 72 gives number 1 and unit
    // 2. The length must not be 0.
    const auto counted = [frame](int length, int from) {
        return FrameCount{frame % length + from, frame % length == 0
                                                     ? std::optional(frame / length + from)
                                                     : std::nullopt};
    };
    switch (sheet.FrameDisplay) {
    case FrameMode::SecondsAndFrames:
        return counted(sheet.FrameRate, 0);
    case FrameMode::FeetAndFrames:
        return counted(16, 0);
    case FrameMode::PageAndFrame:
        return counted(sheet.PageLength, 1);
    case FrameMode::FrameNumber:
        break;
    }
    return {frame + 1, std::nullopt};
}

} // namespace

QImage MakeScorePage()
{
    // QImage leaves the pixels uninitialised, so the first redraw must include kPageBackground.
    return QImage(kPageWidth, kPageHeight, QImage::Format_RGB32);
}

PagePainter::PagePainter(QImage& page, const PageSource& source)
    : painter_(&page), source_(source), header_(source.Score.Header)
{
    // Without antialiasing the lines of one pixel stay sharp and a redraw covers exactly the same
    // pixels.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // The columns are looked up once, from FirstColumn at this moment, so a painter fits one
    // horizontal scroll position. A place without a column stays empty, and cmDrawCell skips it.
    for (int c = 0; c < kMaxVisibleColumns; ++c)
        columns_[c] = cmColumnToLayer(source.Score, source.FirstColumn + c);
}

void PagePainter::Fill(const MvRect& rect, ColorRef color)
{
    painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void PagePainter::Line(QPoint from, QPoint to, ColorRef color)
{
    cmDrawLine(painter_, from, to, color);
}

void PagePainter::cmRedrawScore(int parts)
{
    // The background must come first, as it covers the whole page and would wipe out the other
    // parts.
    if (parts & kPageBackground) {
        painter_.fillRect(0, 0, kPageWidth, kPageHeight, ToQColor(source_.Colors.Base));
        Note({0, 0, kPageWidth, kPageHeight});
    }
    if (parts & kPageInputButton)
        cmDrawInputPanelButton(0);
    if (parts & kPageFrameColumn)
        cmDrawFrameColumn();
    if (parts & kPageSound)
        cmDrawSoundColumn();
    if (parts & kPageHeaders)
        cmDrawColumnHeaders();
    if (parts & kPageCells)
        cmDrawCells();
    // Drawn last and whatever the flags are, so that no part leaves the frame painted over.
    DrawValueBoxFrame();
}

void PagePainter::DrawValueBoxFrame()
{
    Line({15, 14}, {82, 14}, kBlack);
    Line({15, 29}, {82, 29}, kBlack);
    Line({15, 14}, {15, 29}, kBlack);
    Line({82, 14}, {82, 29}, kBlack);
}

void PagePainter::cmDrawInputPanelButton(int step)
{
    const MvRect& rect = source_.Layout.InputPanelButtonRect;
    // The qualifier is needed because the member of the same name hides the free function.
    movra::cmDrawInputPanelButton(painter_, rect, step, source_.IsInputPanelShown, source_.Colors);
    Note(ToQRect(rect));
}

void PagePainter::DrawEmptyGrid(int x)
{
    painter_.drawImage(x, kHeaderHeight, EmptyGridBitmap());
}

void PagePainter::cmDrawFrameColumn()
{
    DrawEmptyGrid(15);
    for (int row = 0; row < kMaxVisibleRows; ++row)
        cmDrawFrameNumber(row);
}

void PagePainter::cmDrawFrameNumber(int row)
{
    const int y = RowTop(row);
    const MvRect unit = {16, y + 1, 38, y + 15};
    const MvRect number = {39, y + 1, 82, y + 15};
    Note({0, y, 83, kRowHeight + 1});
    // The grid image has its divider at x 30 here, since it was made for columns. The frame column
    // divides at 38 instead, and filling the unit part covers the line at 30.
    Line({38, y}, {38, y + kRowHeight}, kGridColor);
    Fill(number, source_.Colors.Light);
    const int frame = source_.FirstFrame + row;
    // Rows past the end of the sheet get the number part's colour but no text.
    if (frame < header_.FrameCount) {
        const FrameCount count = CountFrame(header_, frame);
        const bool isUnitStart = count.Unit.has_value();
        Fill(unit, isUnitStart ? source_.Colors.Light : kWhite);
        if (isUnitStart)
            cmDrawTextClipped(painter_, {unit.Left, unit.Top + 2, unit.Right, TextAlign::Right},
                              QString::number(*count.Unit), GetEditFont(), kBlack);
        cmDrawTextClipped(painter_, {number.Left, number.Top + 2, number.Right, TextAlign::Right},
                          QString::number(count.Number), GetEditFont(), kBlack);
        // With an interval of 6 the line falls under frames 5 and 11, counted from 0. It lies just
        // above the ordinary grid line and so makes it look thicker. The interval must not be 0.
        if ((frame + 1) % header_.GuideInterval == 0)
            Line({unit.Left, unit.Bottom - 1}, {number.Right - 1, unit.Bottom - 1}, kGridColor);
    }
    // Clears the strip first, so that a flag from an earlier position goes away when this frame
    // has none.
    cmDrawMarker(row, -1);
    // The flag's number is the marker's place in the list; if a frame is listed twice, the first
    // place counts.
    const auto marker = std::ranges::find(header_.Markers, frame);
    if (frame < header_.FrameCount && marker != header_.Markers.end())
        cmDrawMarker(row, int(marker - header_.Markers.begin()));
}

void PagePainter::cmDrawMarker(int row, int index)
{
    movra::cmDrawMarker(painter_, row, index, source_.Colors);
    Note({0, RowTop(row), 15, kRowHeight});
}

void PagePainter::cmDrawSoundColumn()
{
    const int left = source_.Layout.LeftWidth;
    const ColorRef lighter = source_.Colors.Lighter;
    Line({84, 4}, {84, kPageHeight}, lighter);
    Line({84, 4}, {87, 1}, lighter);
    Line({87, 1}, {left, 1}, lighter);
    const bool shown = source_.Score.Sound.IsColumnShown;
    cmDrawFoldTriangle(painter_, source_.Layout.SoundFoldRect, FoldKind::Sound, shown, false,
                       source_.Colors);
    Note({83, 0, left - 83, kPageHeight});
    // The border and the triangle are already drawn at this point, so a hidden column can still be
    // opened.
    if (!shown)
        return;
    // The edges of both strips are drawn here at full height. cmDrawSoundRow fills only between
    // them, so single rows can be redrawn without damage to the edges.
    for (const RowRects* strips :
         {&source_.Layout.SoundLeftRects, &source_.Layout.SoundRightRects}) {
        const MvRect& first = (*strips)[0];
        Line({first.Left, kHeaderHeight}, {first.Right, kHeaderHeight}, kGridColor);
        Line({first.Left, kHeaderHeight}, {first.Left, kPageHeight}, kGridColor);
        Line({first.Right, kHeaderHeight}, {first.Right, kPageHeight}, kGridColor);
    }
    for (int row = 0; row < kMaxVisibleRows; ++row)
        cmDrawSoundRow(row);
}

void PagePainter::cmDrawSoundRow(int row)
{
    if (!source_.Score.Sound.IsColumnShown)
        return;
    const ScoreSound& sound = source_.Score.Sound;
    // Sound time counts 600 ticks a second. At 24 frames a second a frame lasts 25 ticks, and
    // frame 10 starts at tick 250.
    const double ticksPerFrame = 600.0 / header_.FrameRate;
    const int frame = source_.FirstFrame + row;
    QPoint previous[2];
    for (int side = 0; side < 2; ++side) {
        const MvRect& strip =
            (side == 0 ? source_.Layout.SoundLeftRects : source_.Layout.SoundRightRects)[row];
        Fill({strip.Left + 1, strip.Top + 1, strip.Right, strip.Bottom + 1}, kSoundColor);
        Note(ToQRect(strip).adjusted(0, 0, 0, 1));
    }
    const MvRect& first = source_.Layout.SoundLeftRects[row];
    const int w = first.Right - first.Left - 1;
    const int h = first.Bottom - first.Top - 1;
    // One sample for each pixel line, spread evenly over the frame's ticks. Where there is no
    // sample, the default levels are drawn.
    for (int i = 0; i < h; ++i) {
        const auto time = static_cast<uint32_t>(frame * ticksPerFrame + i * ticksPerFrame / h);
        const SoundLevels levels = cmGetSoundSample(sound, time).value_or(SoundLevels());
        for (int side = 0; side < 2; ++side) {
            const MvRect& strip =
                (side == 0 ? source_.Layout.SoundLeftRects : source_.Layout.SoundRightRects)[row];
            const int level = side == 0 ? levels.Left : levels.Right;
            // Level 128 is the middle of the strip. With w at 20, levels 0, 128 and 255 land at
            // Left + 1, Left + 11 and Left + 20, so the curve stays between the edges.
            const QPoint point(static_cast<int>((level - 128) * (w / 255.0)) + strip.Left + 1 +
                                   w / 2,
                               strip.Top + 1 + i);
            // The first pixel line has no point before it, so the curve starts afresh in each row.
            if (i > 0)
                Line(previous[side], point, kBlack);
            previous[side] = point;
        }
    }
}

void PagePainter::cmDrawCells()
{
    for (int c = 0; c < kMaxVisibleColumns; ++c) {
        for (int r = 0; r < kMaxVisibleRows; ++r)
            cmDrawCell(c, r);
    }
}

void PagePainter::cmDrawCell(int column, int row)
{
    if (!columns_[column])
        return;
    const ScoreColumn& shown = *columns_[column];
    const int x0 = source_.Layout.ColumnLeft(column);
    // The strip above the cells has no row of its own and is drawn with row 0. It shows in grey
    // the frame just before the first visible one, and stays plain when the sheet is at its start.
    if (row == 0) {
        const MvRect strip = {x0 + 3, 85, x0 + 70, 100};
        Fill(strip, shown.IsEffect() ? kEffectColor : source_.Colors.Lighter);
        if (source_.FirstFrame > 0) {
            for (const int x : {strip.Left + 1, strip.Right - 1}) {
                for (const int y : {90, 93, 96})
                    Line({x, y}, {x, y + 1}, kGreyColor);
            }
            DrawCellOf(x0, 87, shown, source_.FirstFrame - 1, true);
        }
        Note(ToQRect(strip));
    }
    const int frame = source_.FirstFrame + row;
    // This comes after the strip, which is drawn even if row 0 has no frame.
    if (frame >= header_.FrameCount)
        return;
    const int y = RowTop(row);
    DrawCellOf(x0, y, shown, frame, false);
    // Must follow DrawCellOf, whose fills reach down to y + 14 and would cover the line.
    if ((frame + 1) % header_.GuideInterval == 0)
        Line({x0 + 4, y + 14}, {x0 + 69, y + 14}, kGridColor);
    Note({x0 + 3, y, 67, kRowHeight});
}

// One cell painted into its mark and value parts below y, or in the strip only its grey text.
void PagePainter::DrawCellOf(int x0, int y, const ScoreColumn& shown, int frame, bool isStrip)
{
    const CellShow show = ShowCell(source_.Score, shown, frame);
    // The parts leave out column x0 + 18 and the pixel line at y, so the grid lines beneath
    // survive a redraw.
    const MvRect mark = {x0 + 4, y + 1, x0 + 18, y + 15};
    const MvRect value = {x0 + 19, y + 1, x0 + 70, y + 15};
    // The strip's own background is already filled, so neither a fill nor a mark is drawn over it.
    if (isStrip) {
        cmDrawTextClipped(painter_, {value.Left, value.Top + 1, value.Right, TextAlign::Center},
                          ToQString(show.Text), GetCellFont(), kGreyColor);
        return;
    }
    const ColorRef background = show.IsEmpty ? kWhite : source_.Colors.Light;
    Fill(value, background);
    cmDrawKeyframeMark(painter_, mark, show.Mark, true, background);
    cmDrawTextClipped(painter_, {value.Left, value.Top + 1, value.Right, TextAlign::Center},
                      ToQString(show.Text), GetCellFont(), kBlack);
}

void PagePainter::cmRedrawExposedScore(int n, Qt::Orientation orientation)
{
    // Only the exposed rows or columns are painted, so the rest of the page must already be in its
    // new place. The count must not exceed the number of visible rows or columns.
    const int count = std::abs(n);
    if (orientation == Qt::Vertical) {
        // Rows that came in at the bottom, or at the top; row 0 also carries the strip above.
        for (int i = 0; i < count; ++i) {
            // With n at 3 these are the bottom three rows, with -3 rows 0 to 2.
            const int row = n > 0 ? kMaxVisibleRows - 1 - i : i;
            cmDrawFrameNumber(row);
            cmDrawSoundRow(row);
            for (int c = 0; c < kMaxVisibleColumns; ++c)
                cmDrawCell(c, row);
        }
        // Scrolling forward leaves row 0 out of the loop above, but its strip now stands for
        // another frame and has to be drawn again.
        if (n > 0) {
            for (int c = 0; c < kMaxVisibleColumns; ++c)
                cmDrawCell(c, 0);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const int column = n > 0 ? kMaxVisibleColumns - 1 - i : count - 1 - i;
            cmDrawColumnHeader(column);
            for (int r = 0; r < kMaxVisibleRows; ++r)
                cmDrawCell(column, r);
        }
        // The names are drawn again after the headers, not just for the exposed columns.
        cmDrawColumnNames();
        cmDrawEffectNames();
    }
    DrawValueBoxFrame();
}

} // namespace movra
