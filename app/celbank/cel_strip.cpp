/*
 * Lays out, hit-tests and paints a grid of cel thumbnails. ThumbnailRect gives both the painting
 * and the clicking their positions, so the two agree on where a cel lies. Each of them fetches the
 * topmost score and its current CelBank afresh; the strip keeps no cels of its own, just the
 * callback that a left click calls with the cel's index. TopRow in the record shifts the whole
 * grid, so whoever changes it must also update the strip.
 */
#include "app/celbank/cel_strip.h"

#include "core/edit/score_window.h"
#include "core/score/accessors.h"
#include "render/cels/thumbnail.h"
#include "ui/drawing/primitives.h"
#include "utility/window/convert.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace movra {

// The offset of 1 leaves room for the shaded line that paintEvent draws one pixel outside each
// thumbnail. Column 2 starts at x = 1 + 65 * 2 = 131.
QRect ThumbnailRect(int row, int column)
{
    return {1 + kCelPitch * column, 1 + kCelRowHeight * row, kThumbnailWidth, kThumbnailHeight};
}

ScoreData* TopScore()
{
    ScoreWindow* sheet = cmGetScoreWindow();
    return sheet ? &cmGetScoreWndInfo(*sheet).Score : nullptr;
}

CelBankRecord CurrentCelBankRecord(const ScoreData& score)
{
    return cmGetCelBankRecord(score, score.Header.CurrentCelBank);
}

CelStrip::CelStrip(QWidget& window, std::function<void(int index)> onSelect)
    : QWidget(&window), onSelect_(std::move(onSelect))
{
    setObjectName("celStrip");
    // Qt does not clear the background of an opaque widget, so paintEvent must fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::optional<int> CelStrip::CelAt(QPoint point) const
{
    const ScoreData* score = TopScore();
    if (!score)
        return std::nullopt;
    const CelBankRecord record = CurrentCelBankRecord(*score);
    const int row = point.y() / kCelRowHeight;
    const int column = point.x() / kCelPitch;
    // With TopRow 2 and ten to a row, the point (70, 60) lies in row 1, column 1, and gives (2 +
    // 1) * 10 + 1 = 31.
    const int index = (record.TopRow + row) * kThumbnailsPerRow + column;
    // Without the column test, a point right of the last column would count as the first cel of
    // the next row. The rectangle test turns down the gaps between thumbnails.
    if (column >= kThumbnailsPerRow || index >= int(record.Cels.Size()) ||
        !ThumbnailRect(row, column).contains(point))
        return std::nullopt;
    return index;
}

void CelStrip::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.window());
    // Empty places get their frames too, even with no sheet open, so this comes before the score
    // is asked for.
    for (int row = 0; row * kCelRowHeight < height(); ++row) {
        for (int column = 0; column < kThumbnailsPerRow; ++column)
            qDrawShadePanel(&painter, ThumbnailRect(row, column).adjusted(-1, -1, 1, 1), colors,
                            true);
    }
    const ScoreData* score = TopScore();
    if (!score)
        return;
    const CelBankRecord record = CurrentCelBankRecord(*score);
    const auto& cels = record.Cels;
    for (int index = record.TopRow * kThumbnailsPerRow; index < int(cels.Size()); ++index) {
        const int row = index / kThumbnailsPerRow - record.TopRow;
        const QRect cell = ThumbnailRect(row, index % kThumbnailsPerRow);
        if (cell.top() >= height())
            break;
        DrawCel(painter, cell, cels[index], index, index == record.CurrentCel);
    }
}

void CelStrip::DrawCel(QPainter& painter, const QRect& cell, const CelRecord& cel, int index,
                       bool isCurrent)
{
    const QImage thumbnail = mvwImageToDib(cel.Thumbnail.Image());
    // A thumbnail that there is no memory to show is not one that the cel lacks.
    if (thumbnail.isNull() && cel.Thumbnail.Image())
        throw std::bad_alloc();
    if (thumbnail.isNull()) {
        painter.fillRect(cell, Qt::white);
        cmDrawTextClipped(painter,
                          {cell.left(), cell.top() + 18, cell.right() + 1, TextAlign::Center},
                          "No Image", GetControlFont(), 0x808080);
    } else {
        painter.drawImage(cell, thumbnail);
    }
    cmDrawTextClipped(painter, {cell.left() + 1, cell.bottom() + 1, cell.right() + 1},
                      QString::number(index + 1), GetControlFont());
    if (isCurrent) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with this pen reaches one pixel beyond the rectangle's width and
        // height, so the rectangle is made smaller to keep the red line inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void CelStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto index = CelAt(event->position().toPoint()))
        onSelect_(*index);
}

} // namespace movra
