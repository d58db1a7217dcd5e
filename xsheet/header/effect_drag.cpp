/*
 * Carries an effect's column along with the pointer and, when the left button is released,
 * deletes, copies or moves the effect. DragEffectColumn blocks in a nested event loop while an
 * application-wide filter takes the mouse and key input. Pointer moves and the Alt key go through
 * Follow, which updates the outline, the target, the mark and the cursor; a timer does the same
 * after each scroll. All this only records the state, and Run acts on it after the loop has ended,
 * so Escape leaves the effects as they were.
 */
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
#include <QTimer>

namespace movra {
namespace {

// Boundaries between columns catch an outline whose left edge is this near.
constexpr int kCatch = kColumnWidth / 2;
constexpr int kMarkSide = 8;
// At one column a step, this scrolls at most 20 columns a second.
constexpr auto kScrollInterval = std::chrono::milliseconds(50);

QPixmap InsertionMark()
{
    QPixmap mark(kMarkSide, kMarkSide);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    // The flat edge is at the top and the tip at y = 4, so the mark points down; the rest of the
    // square stays transparent.
    const QPoint triangle[] = {{0, 0}, {0, 1}, {3, 4}, {4, 4}, {7, 1}, {7, 0}};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::red);
    painter.drawPolygon(triangle, std::size(triangle));
    return mark;
}

class EffectColumnDrag : public QObject {
public:
    // `grab` is in the window's coordinates, and with the column's left edge it fixes the offset
    // for the whole drag. `effect_` is kept as a sheet column, not as a visible position, so
    // scrolling does not change what is dragged.
    EffectColumnDrag(ScoreWnd& window, const ScoreColumn& effect, int visibleColumn, QPoint grab)
        : window_(window), effect_(effect), left_(window.Layout().ColumnLeft(visibleColumn)),
          grab_(grab), outline_(QRubberBand::Rectangle, &window), mark_(&window)
    {
        mark_.setPixmap(InsertionMark());
        mark_.resize(kMarkSide, kMarkSide);
        outline_.resize(kColumnWidth + 1, window.height() - kNameRowTop);
        scroll_.setInterval(kScrollInterval);
        connect(&scroll_, &QTimer::timeout, this, [this] { Scroll(); });
    }

    void Run()
    {
        qApp->installEventFilter(this);
        // No key event has come yet, so the state of Alt is asked for directly.
        isCopy_ = mvGetKeyState(MV_KEY_ALT) != 0;
        Follow(window_.mapToGlobal(grab_));
        loop_.exec();
        // The filter comes off before a command runs, since it swallows clicks and keys, and a
        // message box from ShowFailure could not be answered.
        qApp->removeEventFilter(this);
        scroll_.stop();
        outline_.hide();
        mark_.hide();
        window_.unsetCursor();
        if (isCancelled_)
            return;
        // Outside the window Alt makes no difference. Inside it, a release without a target
        // changes nothing.
        if (isOutside_)
            ShowFailure(DeleteEffectColumn(window_, effect_));
        else if (target_ && isCopy_)
            ShowFailure(CopyEffect(window_, effect_, *target_));
        else if (target_)
            ShowFailure(MoveEffect(window_, effect_, *target_));
    }

protected:
    // Alt is read from the input itself, since nothing else sees the input meanwhile.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Returning true keeps the input from the widget it was meant for. Other events, such as
        // paints and timers, pass through, as the outline and the scrolling need them.
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            isCopy_ = move->modifiers().testFlag(Qt::AltModifier);
            Follow(move->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Other buttons neither end the drag nor reach a widget.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                loop_.quit();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
                isCancelled_ = true;
                loop_.quit();
            } else if (key == Qt::Key_Alt) {
                isCopy_ = event->type() == QEvent::KeyPress;
                // The pointer has not moved, but the cursor must change between copying and
                // moving.
                Follow(pointer_);
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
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
        pointer_ = global;
        const QPoint point = window_.mapFromGlobal(global);
        // Set first, because FollowScroll, the choice of target and the cursor read it.
        isOutside_ = !window_.rect().contains(point);
        FollowScroll(point);
        // Keeps the pointer on the spot of the outline where it took hold: a column at 170,
        // grabbed at x = 200, lies at 220 when the pointer is at 250.
        const int left = left_ + point.x() - grab_.x();
        cmDrawColumnOutline(left, kNameRowTop + point.y() - grab_.y());
        target_ = isOutside_ ? std::nullopt : TargetAt(left);
        cmDrawEffectInsertMark();
        window_.setCursor(mvwLoadCursor(isOutside_ ? CursorId::Delete
                                        : isCopy_  ? CursorId::CopyColumn
                                                   : CursorId::MoveColumn));
    }

    // The outline of the column that goes with the pointer, its top left corner at (x, y).
    void cmDrawColumnOutline(int x, int y)
    {
        outline_.move(x, y);
        outline_.show();
    }

    // The mark over the right edge of the column after which the effect would go, if any.
    void cmDrawEffectInsertMark()
    {
        if (!target_)
            return mark_.hide();
        // Centred on the boundary: for visible column 1 without sound, 170 + 73 - 4 = 239, with
        // the boundary at 243.
        mark_.move(window_.Layout().ColumnLeft(targetColumn_) + kColumnWidth - kMarkSide / 2, 15);
        mark_.show();
        mark_.raise();
    }

    // Beside the visible columns, over the window, the sheet scrolls that way until the pointer
    // comes back or the columns end.
    void FollowScroll(QPoint point)
    {
        const QRect cells = window_.Client().cmGetScoreCellsRect();
        scrollBy_ = isOutside_ || cells.isEmpty() ? 0
                    : point.x() < cells.left()    ? -1
                    : point.x() > cells.right()   ? 1
                                                  : 0;
        // A running timer is left alone, because start() would begin its interval anew, and steady
        // pointer movement could keep it from firing.
        if (scrollBy_ == 0)
            scroll_.stop();
        else if (!scroll_.isActive())
            scroll_.start();
    }

    void Scroll()
    {
        const int first = window_.Info().View.FirstColumn;
        window_.cmScrollScore(scrollBy_, Qt::Horizontal);
        // An unchanged first column means that the sheet goes no further that way. Otherwise new
        // columns lie under a pointer that has not moved, so Follow looks for the target again.
        if (window_.Info().View.FirstColumn == first)
            return scroll_.stop();
        Follow(pointer_);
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
            // Boundary i is the right edge of visible column i - 1. The first also catches
            // everything to its left and the last everything to its right. With several columns
            // and no sound, an outline at 250 misses the boundary at 170, which reaches to 205,
            // and is caught by the one at 243, so column 1 is tried first.
            const bool catches =
                (i == 1 && outlineLeft < boundary + kCatch) ||
                (i == count && outlineLeft >= boundary - kCatch) ||
                (outlineLeft >= boundary - kCatch && outlineLeft < boundary + kCatch);
            if (!catches)
                continue;
            for (int c = i - 1; c < count; ++c) {
                if (!columns[c].IsSubTrack()) {
                    // Set together with the returned target, and meaningful only while target_
                    // holds one.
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
    QTimer scroll_;
    QPoint pointer_;   ///< Where the pointer was last, on the screen.
    int scrollBy_ = 0; ///< Columns at each step of the timer.
    std::optional<ScoreColumn> target_;
    int targetColumn_ = 0;
    bool isCopy_ = false;
    bool isOutside_ = false;
    bool isCancelled_ = false;
};

} // namespace

void DragEffectColumn(ScoreWnd& window, const ScoreColumn& effect, int visibleColumn, QPoint grab)
{
    // The temporary lives until Run returns, so the outline, the mark and the timer end with the
    // drag.
    EffectColumnDrag(window, effect, visibleColumn, grab).Run();
}

} // namespace movra
