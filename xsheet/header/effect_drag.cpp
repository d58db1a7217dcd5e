#include "xsheet/header/effect_drag.h"

#include "resources/pictures.h"
#include "ui/hub.h"
#include "utility/feedback.h"
#include "xsheet/commands/header_commands.h"
#include "xsheet/score_wnd.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace movra {
namespace {

// Boundaries between columns catch an outline whose left edge is this near.
constexpr int kCatch = kColumnWidth / 2;
constexpr int kMarkSide = 8;

QPixmap InsertionMark()
{
    QPixmap mark(kMarkSide, kMarkSide);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    const QPoint triangle[] = {{0, 0}, {0, 1}, {3, 4}, {4, 4}, {7, 1}, {7, 0}};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::red);
    painter.drawPolygon(triangle, std::size(triangle));
    return mark;
}

class EffectColumnDrag : public QObject {
public:
    EffectColumnDrag(ScoreWnd& window, const ScoreColumn& effect, int visibleColumn)
        : window_(window), effect_(effect), left_(window.Layout().ColumnLeft(visibleColumn)),
          grab_(window.mapFromGlobal(QCursor::pos())), outline_(QRubberBand::Rectangle, &window),
          mark_(&window)
    {
        mark_.setPixmap(InsertionMark());
        mark_.resize(kMarkSide, kMarkSide);
        outline_.resize(kColumnWidth + 1, window.height() - kNameRowTop);
    }

    void Run()
    {
        qApp->installEventFilter(this);
        Follow(QCursor::pos());
        loop_.exec();
        qApp->removeEventFilter(this);
        outline_.hide();
        mark_.hide();
        window_.unsetCursor();
        if (isCancelled_)
            return;
        if (isOutside_)
            ShowFailure(DeleteEffectColumn(window_, effect_));
        else if (target_ && isCopy_)
            ShowFailure(CopyEffect(window_, effect_, *target_));
        else if (target_)
            ShowFailure(MoveEffect(window_, effect_, *target_));
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                loop_.quit();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                isCancelled_ = true;
                loop_.quit();
            }
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    static constexpr int kNameRowTop = 21;

    static void ShowFailure(bool succeeded)
    {
        if (!succeeded)
            ShowPendingError();
    }

    void Follow(QPoint global)
    {
        const QPoint point = window_.mapFromGlobal(global);
        isCopy_ = mvGetKeyState(MV_KEY_ALT) != 0;
        isOutside_ = !window_.rect().contains(point);
        const int left = left_ + point.x() - grab_.x();
        outline_.move(left, kNameRowTop + point.y() - grab_.y());
        outline_.show();
        target_ = isOutside_ ? std::nullopt : TargetAt(left);
        if (target_) {
            mark_.move(window_.Layout().ColumnLeft(targetColumn_) + kColumnWidth - kMarkSide / 2,
                       15);
            mark_.show();
            mark_.raise();
        } else {
            mark_.hide();
        }
        window_.setCursor(mvwLoadCursor(isOutside_ ? CursorId::Delete
                                        : isCopy_  ? CursorId::CopyColumn
                                                   : CursorId::MoveColumn));
    }

    // The column just left of the boundary that catches the outline; Lower and Upper tracks take
    // no effect, so the next boundary is tried.
    std::optional<ScoreColumn> TargetAt(int outlineLeft)
    {
        const ScoreWndInfo& sheet = window_.Info();
        const int visible = std::min(window_.Client().VisibleColumns(), kMaxVisibleColumns);
        std::vector<ScoreColumn> columns;
        for (int c = 0; c < visible; ++c) {
            const auto column = cmColumnToLayer(sheet.Score, sheet.View.FirstColumn + c);
            if (!column)
                break;
            columns.push_back(*column);
        }
        const int count = std::ssize(columns);
        for (int i = 1; i <= count; ++i) {
            const int boundary = window_.Layout().ColumnLeft(i);
            const bool catches =
                (i == 1 && outlineLeft < boundary + kCatch) ||
                (i == count && outlineLeft >= boundary - kCatch) ||
                (outlineLeft >= boundary - kCatch && outlineLeft < boundary + kCatch);
            if (!catches)
                continue;
            for (int c = i - 1; c < count; ++c) {
                if (!columns[c].IsSubTrack()) {
                    targetColumn_ = c;
                    return columns[c];
                }
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    ScoreWnd& window_;
    ScoreColumn effect_;
    int left_;
    QPoint grab_;
    QRubberBand outline_;
    QLabel mark_;
    QEventLoop loop_;
    std::optional<ScoreColumn> target_;
    int targetColumn_ = 0;
    bool isCopy_ = false;
    bool isOutside_ = false;
    bool isCancelled_ = false;
};

} // namespace

void DragEffectColumn(ScoreWnd& window, const ScoreColumn& effect, int visibleColumn)
{
    EffectColumnDrag(window, effect, visibleColumn).Run();
}

} // namespace movra
