/*
 * Keeps an edit and a scroll bar on one number. The edit holds the number itself and the bar its
 * distance from the minimum, so the bar starts at 0. The edit leads: an action on the bar only
 * rewrites the text, and the text's change signal then places the bar and calls the owner's
 * callback.
 */
#include "plugins/common/effect/dialogs/value_dialog.h"

#include "utility/feedback.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace movra {
namespace {

constexpr int kPageStep = 16;
constexpr int kBarWidth = 160;

} // namespace

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Arrows, Backspace and the Ctrl shortcuts give no printable text or carry the modifier, and
    // go on to the edit.
    if (text.isEmpty() || !text[0].isPrint() || key->modifiers() & Qt::ControlModifier)
        return false;
    // A minus sign passes at any place; Typed later finds that "5-3" is no number.
    if (text.size() == 1 && (text[0].isDigit() || text[0] == '-'))
        return false;
    mvMessageBeep();
    // True swallows the key, so the edit never sees it.
    return true;
}

ValueRow::ValueRow(QGridLayout& grid, int row, const QString& label, const char* name, int length,
                   const ValueRange& range, int value)
    : range_(range), edit_(new QLineEdit(QString::number(value))),
      bar_(new QScrollBar(Qt::Horizontal))
{
    auto* caption = new QLabel(label);
    caption->setBuddy(edit_);
    edit_->setObjectName(QString(name) + "Edit");
    edit_->setMaxLength(length);
    edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance('0') * (length + 2) + 8);
    bar_->setObjectName(QString(name) + "Bar");
    bar_->setRange(0, range.Maximum - range.Minimum);
    bar_->setSingleStep(1);
    bar_->setPageStep(kPageStep);
    bar_->setMinimumWidth(kBarWidth);
    grid.addWidget(caption, row, 0);
    grid.addWidget(edit_, row, 1);
    grid.addWidget(bar_, row, 2);
    // Places the bar before the signals are connected. A value outside the range stays in the edit
    // as it is.
    FollowEdit();

    // The handlers capture `this`, so the row must stay where it was built.
    QObject::connect(bar_, &QScrollBar::actionTriggered, [this] {
        // The bar has not moved yet when it says what it is going to do.
        const int position = bar_->sliderPosition();
        edit_->setText(QString::number(position + range_.Minimum));
    });
    QObject::connect(edit_, &QLineEdit::textChanged, [this] {
        FollowEdit();
        if (changed_)
            changed_();
    });
}

std::optional<int> ValueRow::Typed() const
{
    bool isNumber = false;
    const int value = edit_->text().toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

std::optional<int> ValueRow::TypedInRange() const
{
    const auto value = Typed();
    return value && *value >= range_.Minimum && *value <= range_.Maximum ? value : std::nullopt;
}

void ValueRow::FollowEdit()
{
    // For a range of -100 to 100, "50" puts the bar at 150. "300" gives 400, which is held to 200,
    // or becomes 0 with OutsideGoesToZero. Text that is no number gives 0.
    const auto value = Typed();
    int position = value ? *value - range_.Minimum : 0;
    if (range_.OutsideGoesToZero && !TypedInRange())
        position = 0;
    // Moving the bar from here is not the user's doing, so its signals are held back.
    const QSignalBlocker quiet(bar_);
    bar_->setValue(std::clamp(position, 0, range_.Maximum - range_.Minimum));
}

} // namespace movra
