// The CelBank window's rows of thumbnails, from the current CelBank's TopRow on, and where each
// thumbnail lies among them.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace movra {

struct CelBankRecord;
struct CelRecord;
struct ScoreData;

/// The height of a row of thumbnails, and the distance from one thumbnail of a row to the next.
inline constexpr int kCelRowHeight = 59;
inline constexpr int kCelPitch = 65;

/// The place of a cel's thumbnail in the strip, by its row among those shown and its column.
QRect ThumbnailRect(int row, int column);

/// The topmost sheet's score, or null.
ScoreData* TopScore();
/// The score's current CelBank.
CelBankRecord CurrentCelBankRecord(const ScoreData& score);

class CelStrip : public QWidget {
public:
    /// A click on a cel's thumbnail selects it.
    CelStrip(QWidget& window, std::function<void(int index)> onSelect);

    /// The cel under a point, if there is one.
    std::optional<int> CelAt(QPoint point) const;

private:
    static void DrawCel(QPainter& painter, const QRect& cell, const CelRecord& cel, int index,
                        bool isCurrent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    std::function<void(int index)> onSelect_;
};

} // namespace movra
