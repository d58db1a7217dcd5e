#include "resources/controls/flat_button.h"

#include "utility/window/status_bar.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <qdrawutil.h>

namespace movra {
namespace {

template <class Entry>
Entry EntryOf(const std::vector<Entry>& entries, int index)
{
    return index >= 0 && index < std::ssize(entries) ? entries[index] : Entry();
}

QPixmap Silhouette(QPixmap picture, const QColor& color)
{
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    painter.end();
    return picture;
}

} // namespace

FlatButton::FlatButton(QWidget& parent, FlatButtonData description)
    : QAbstractButton(&parent), data_(std::move(description))
{
    setObjectName(data_.Name);
    setGeometry(data_.Geometry);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    if (data_.OnClick)
        connect(this, &QAbstractButton::clicked, this, data_.OnClick);

    // Qt does not tell when a tooltip goes.
    tooltipWatch_.setInterval(100);
    tooltipWatch_.callOnTimeout([this] {
        if (QToolTip::isVisible())
            return;
        tooltipWatch_.stop();
        if (data_.OnTooltipPopped)
            data_.OnTooltipPopped();
    });
}

bool FlatButton::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractButton::event(event);
    ShowTooltip(static_cast<QHelpEvent*>(event)->globalPos());
    return true;
}

void FlatButton::ShowTooltip(QPoint at)
{
    if (data_.Texts.empty())
        return;
    const QString text = EntryOf(data_.Texts, indexes_.Text);
    mvwSetBarText(text.section('\n', 0, 0), data_.StatusPart);
    QToolTip::showText(at, text.section('\n', 1), this, rect());
    tooltipWatch_.start();
}

void FlatButton::mouseMoveEvent(QMouseEvent* event)
{
    // Once it has come up it stays up, even if the mouse returns.
    if (isDown() || data_.Kind == FlatButtonKind::OwnerDrawn)
        QAbstractButton::mouseMoveEvent(event);
}

void FlatButton::nextCheckState()
{
    if (data_.Kind == FlatButtonKind::Toggle)
        state_ ^= kButtonDown;
}

void FlatButton::PaintDisabled(QPainter& painter) const
{
    const QPixmap icon = EntryOf(data_.Icons, indexes_.Icon);
    if (icon.isNull())
        return;
    painter.drawPixmap(1, 1, Silhouette(icon, palette().color(QPalette::Light)));
    painter.drawPixmap(0, 0, Silhouette(icon, palette().color(QPalette::Dark)));
}

void FlatButton::PaintFocus(QPainter& painter) const
{
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void FlatButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (data_.Kind == FlatButtonKind::OwnerDrawn) {
        painter.fillRect(rect(), palette().light());
        if (data_.OnDraw)
            data_.OnDraw(painter, rect());
        return PaintFocus(painter);
    }
    painter.fillRect(rect(), palette().button());
    if (!isEnabled())
        return PaintDisabled(painter);

    const bool isSunken = isDown() || (state_ & kButtonDown);
    if (isSunken && !isDown()) {
        painter.fillRect(rect(), palette().light());
        painter.fillRect(rect().adjusted(1, 1, -1, -1),
                         QBrush(palette().color(QPalette::Midlight), Qt::Dense4Pattern));
    }
    painter.drawPixmap(QPoint(), EntryOf(data_.Bitmaps, indexes_.Bitmap),
                       rect().translated(isSunken ? data_.PressedOffset : 0, 0));
    if (isSunken || (underMouse() && QGuiApplication::mouseButtons() == Qt::NoButton))
        qDrawShadePanel(&painter, rect(), palette(), isSunken);
    PaintFocus(painter);
}

FlatButton* mvwCreateFlatButton(QWidget& parent, FlatButtonData data)
{
    auto* button = new FlatButton(parent, std::move(data));
    button->show();
    return button;
}

void mvwDestroyFlatButton(FlatButton* button)
{
    delete button;
}

int mvwGetFlatButtonState(const FlatButton& button)
{
    return button.state_;
}

void mvwSetFlatButtonState(FlatButton& button, FlatButtonState operation)
{
    if (operation == kButtonUp || operation == kButtonDown) {
        button.state_ = (button.state_ & ~kButtonDown) | operation;
    } else if (operation == kButtonEnabled || operation == kButtonDisabled) {
        button.state_ = (button.state_ & kButtonDown) | operation;
        button.setEnabled(operation == kButtonEnabled);
    }
    button.update();
}

QVariant mvwGetFlatButtonResource(const FlatButton& button, int index, FlatButtonResource which)
{
    const auto present = [](const auto& entry) {
        return entry.isNull() ? QVariant() : QVariant(entry);
    };
    switch (which) {
    case FlatButtonResource::Bitmap:
        return present(EntryOf(button.data_.Bitmaps, index));
    case FlatButtonResource::Mask:
        return present(EntryOf(button.data_.Bitmaps, index).mask());
    case FlatButtonResource::Icon:
        return present(EntryOf(button.data_.Icons, index));
    case FlatButtonResource::Text:
        return present(EntryOf(button.data_.Texts, index));
    }
    return {};
}

void mvwChangeFlatButtonResIndex(FlatButton& button, FlatButtonIndexes indexes)
{
    button.indexes_ = indexes;
}

} // namespace movra
