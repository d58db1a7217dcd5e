/*
 * Edits the value of the selection's anchor cell, filtering what may be typed by the kind of
 * column the anchor is in. Each key press is sorted in a fixed order: held digits are noted, Enter
 * hands the text over as the new value, Shift sends digits to the window, and the rest goes to the
 * line edit if it passes the filter. Pasted text goes by the same filter. The rule is worked out
 * afresh from the window's state on each check, so nothing here needs resetting when the selection
 * moves.
 */
#include "xsheet/window/value_box.h"

#include "xsheet/score_wnd.h"

#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "resources/controls/edit_filter.h"
#include "ui/drawing/primitives.h"
#include "ui/windows/digit_keys.h"
#include "utility/feedback.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace movra {
namespace {

constexpr int kMaxValueLength = 32;

} // namespace

ValueBox::ValueBox(ScoreWnd& window) : QLineEdit(&window), window_(window)
{
    setObjectName("valueBox");
    setFrame(false);
    setFont(GetEditFont());
    setMaxLength(kMaxValueLength);
    setGeometry(kValueBoxRect);
    mvwGuardPaste(*this, [this](QChar c) { return !Takes(c); });
}

bool ValueBox::Takes(QChar character) const
{
    return character.isDigit() || (!TakesDigitsOnly() && (character == '-' || character == '.'));
}

void ValueBox::SetText(const std::string& text)
{
    cmSetEditText(*this, ToQString(text));
    // While the keyboard is on another control of the window, the value shows unselected.
    if (!hasFocus() && window_.isAncestorOf(QApplication::focusWidget()))
        deselect();
}

void ValueBox::SelectText()
{
    selectAll();
}

bool ValueBox::TakesDigitsOnly() const
{
    const ScoreWndInfo& sheet = window_.Info();
    const ScoreColumn anchor = sheet.View.Selection.AnchorColumn();
    // Effect and camera columns are sorted out before the layer lookup below, which relies on the
    // anchor naming a real layer.
    if (anchor.IsEffect()) {
        const EffectVariable shown = ShownVariableOf(sheet.Score, anchor);
        return EffectUsesMask(shown.PlugInId) && shown.Number == kMaskVariable;
    }
    return !anchor.IsCamera() &&
           sheet.Score.Layers[anchor.Layer].ShownParameter == ParameterID::Cel;
}

void ValueBox::keyPressEvent(QKeyEvent* event)
{
    // Noted before the Enter and Shift branches return, so a digit pressed with Shift also counts
    // as held.
    if (const auto digit = DigitOfKey(*event); digit && !event->isAutoRepeat())
        heldDigits_.insert(*digit);
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isEnter) {
        const std::string text = this->text().toStdString();
        cmInputScoreValue(window_, *this, text);
        return;
    }
    // With Shift held, keys belong to the sheet: digits go to the frame markers.
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        if (const auto digit = DigitOfKey(*event); digit && !event->isAutoRepeat())
            window_.OnDigit(*digit);
        return;
    }
    const QString typed = event->text();
    // Keys that type nothing printable, such as arrows and Backspace, and Ctrl or Alt combinations
    // skip the filter, so moving, deleting and shortcuts keep working.
    if (typed.isEmpty() || event->key() == Qt::Key_Backspace || !typed.at(0).isPrint() ||
        event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
        return QLineEdit::keyPressEvent(event);
    if (Takes(typed.at(0)))
        QLineEdit::keyPressEvent(event);
    else
        mvMessageBeep();
}

void ValueBox::focusOutEvent(QFocusEvent* event)
{
    // What was typed and not entered goes when Tab takes the keyboard to the header, as it does in
    // the Stage's fields.
    const Qt::FocusReason reason = event->reason();
    // Other reasons for losing focus, such as a mouse click, leave the typed text in place.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        window_.cmShowCellValue();
    QLineEdit::focusOutEvent(event);
}

void ValueBox::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down can send auto-repeat releases too; counting those would drop a digit that is
    // still down.
    if (const auto digit = DigitOfKey(*event); digit && !event->isAutoRepeat())
        heldDigits_.erase(*digit);
    QLineEdit::keyReleaseEvent(event);
}

} // namespace movra
