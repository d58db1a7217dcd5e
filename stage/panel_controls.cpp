/*
 * Carries out what the two panels have in common, from finding buttons and running playback to
 * typing values, choosing a pegbar or layer and setting keys. Choices and keys are written into
 * the sheet's score. A PanelEdit filters its own keys but writes nothing to the score: it hands
 * Enter, Tab and the arrival of the focus to the callbacks that its panel supplied.
 */
#include "stage/panel_controls.h"

#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "resources/controls/edit_filter.h"
#include "resources/controls/flat_button.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "ui/application.h"
#include "ui/drawing/primitives.h"
#include "ui/hub.h"
#include "utility/feedback.h"
#include "xsheet/draw/marks.h"
#include "xsheet/header/choosers.h"
#include "xsheet/score_wnd.h"

#include <QKeyEvent>

#include <algorithm>
#include <optional>

namespace movra {

FlatButton* FindPanelButton(const std::vector<FlatButton*>& buttons, int id)
{
    for (FlatButton* button : buttons) {
        // The id is a dynamic property. A button without one reads as 0, so 0 is no use as an id.
        if (button->property("buttonId").toInt() == id)
            return button;
    }
    return nullptr;
}

std::vector<FlatButton*> TabButtonRow(const std::vector<FlatButton*>& buttons, int rowTop)
{
    std::vector<FlatButton*> row;
    for (FlatButton* button : buttons) {
        // Every button gets the policy, also those outside the row. With TabFocus a click does not
        // take the focus away from the edit being typed in.
        button->setFocusPolicy(Qt::TabFocus);
        if (button->y() == rowTop)
            row.push_back(button);
    }
    // The list may hold the buttons in any order; their x decides the order of the row.
    std::ranges::sort(row, {}, &QWidget::x);
    return row;
}

bool cmPanelPlaybackButton(ScoreWindow& window, int id)
{
    const ScoreHeader& header = cmGetScoreWndInfo(window).Score.Header;
    const auto go = [&](int frame) {
        if (frame != header.CurrentFrame)
            window.GoToFrame(frame);
    };
    switch (id) {
    case kPlay:
        // The playback timer is a member of the Stage window, whose OnCommand handles these two
        // commands, so they are posted and not carried out here.
        PostCommand(Command::StagePlay);
        return true;
    case kStop:
        PostCommand(Command::StageStop);
        return true;
    case kPreviousFrame:
        window.cmPrevFrame(false);
        return true;
    case kNextFrame:
        window.cmNextFrame(false);
        return true;
    case kFirstFrame:
        go(0);
        return true;
    case kLastFrame:
        // Frames count from 0, so a sheet of 24 frames ends at 23.
        go(header.FrameCount - 1);
        return true;
    case kInbetween: {
        // A reference into the preferences, which both windows share. That is why both have their
        // buttons synchronised after the change.
        bool& isInbetween = Preferences().Inbetween.IsInbetween;
        isInbetween = !isInbetween;
        if (StageWnd* stage = cmGetStageWindow())
            stage->SyncButtons();
        if (ZViewWnd* zView = cmGetZViewWindow())
            zView->SyncButtons();
        return true;
    }
    default:
        // Tells the panel that the id is one it has to handle itself.
        return false;
    }
}

PanelEdit::PanelEdit(QWidget& panel, const QRect& geometry, bool isFrameEdit, Actions actions)
    : QLineEdit(&panel), isFrameEdit_(isFrameEdit), actions_(std::move(actions))
{
    setGeometry(geometry);
    setFrame(false);
    setFont(GetEditFont());
    setMaxLength(20);
    if (isFrameEdit)
        setAlignment(Qt::AlignCenter);
    // The test answers true for a character to refuse. Typed keys do not pass here; keyPressEvent
    // checks them against the same set.
    mvwGuardPaste(*this, [this](QChar c) { return !Allowed().contains(c); });
}

QLatin1String PanelEdit::Allowed() const
{
    return QLatin1String(isFrameEdit_ ? "-.+0123456789" : "-.0123456789");
}

void PanelEdit::SetText(const std::string& text)
{
    setText(ToQString(text));
    // QLineEdit's setText drops the selection, so selecting has to come after it.
    SelectAll();
}

void PanelEdit::Show(const std::string& text)
{
    setText(ToQString(text));
    setModified(false);
}

bool PanelEdit::event(QEvent* event)
{
    // Tab stays in the panel; Ctrl+Tab goes on to the next window.
    if (event->type() == QEvent::KeyPress) {
        // Tab has to be caught here because QWidget::event uses it to move the focus before
        // keyPressEvent would see it.
        const auto& key = *static_cast<QKeyEvent*>(event);
        if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
            !key.modifiers().testFlag(Qt::ControlModifier)) {
            // Forward means Tab without Shift. Shift+Tab goes backward whether it arrives as
            // Backtab or as Tab with the modifier.
            actions_.OnTab(key.key() == Qt::Key_Tab &&
                           !key.modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QLineEdit::event(event);
}

void PanelEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter does not reach QLineEdit, so its returnPressed and editingFinished signals are not
    // sent for it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return actions_.OnEnter(*this);
    const QString text = event->text();
    const bool isTyped = !event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    // Just a single printable character is tested. Backspace and the arrows have no printable text
    // and go on to QLineEdit, as do shortcuts with Ctrl or Alt. An 'a' beeps, a '7' passes, and a
    // '+' passes in a frame edit alone.
    if (isTyped && text.size() == 1 && text[0].isPrint() && !Allowed().contains(text[0]))
        return mvMessageBeep();
    QLineEdit::keyPressEvent(event);
}

void PanelEdit::SelectAll()
{
    if (hasFocus())
        selectAll();
    else
        selectsOnFocus_ = true;
}

void PanelEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The base class runs first so that its own handling of the focus cannot undo this selection.
    // The exchange clears the request, which thus serves for one return of the focus.
    if (std::exchange(selectsOnFocus_, false))
        selectAll();
    if (cmGetScoreWindow())
        actions_.OnFocus();
}

void PanelEdit::focusOutEvent(QFocusEvent* event)
{
    // A menu that opens over the edit, its own one among them, works on the selection.
    const bool keeps = event->reason() == Qt::PopupFocusReason;
    // Taken before deselect clears it. Only a selection of the whole text is remembered; a partial
    // one is lost, and an empty edit has none to remember.
    selectsOnFocus_ = hasSelectedText() && selectedText() == text();
    QLineEdit::focusOutEvent(event);
    if (!keeps)
        deselect();
}

void DrawKeyMark(QPainter& painter, QPoint at, KeyFlag key, int frame, int frameCount)
{
    // The box is given by its corners: a mark at 10, 20 reaches to 24, 34.
    cmDrawKeyframeMark(painter, {at.x(), at.y(), at.x() + 14, at.y() + 14},
                       cmAdjustKeyframeMark(key, frame, frameCount), true, 0xFFFFFF);
}

void cmSetCurrentTap(ScoreWindow& window, int tap)
{
    // Only the header's number changes, and no undo step is made here.
    cmGetScoreWndInfo(window).Score.Header.CurrentTap = tap;
    RefreshViews(SheetChange::Values);
}

void cmSelectTapOrLayer(QWidget& owner, ScoreWindow& window, QPoint at, StageTab tab, Choice choice)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreHeader& header = score.Header;
    const bool isPegbar = tab == StageTab::Pegbar;
    const int current = isPegbar ? header.CurrentTap : header.CurrentColumn;
    // Column 0 is the camera, so the columns run one further than the layers' indices: 3 layers
    // give columns 0 to 3, while 3 pegbars give 0 to 2.
    const int last = isPegbar ? header.TapCount - 1 : header.LayerCount;
    std::optional<int> chosen;
    switch (choice) {
    case Choice::FromMenu:
        chosen = isPegbar ? cmPopupTapMenu(owner, score, at, current)
                          : cmPopupLayerMenu(owner, score, at);
        break;
    case Choice::Previous:
        chosen = current - 1;
        break;
    case Choice::Next:
        chosen = current + 1;
        break;
    }
    // The menu may have let another sheet come to the top.
    if (!chosen || *chosen == current || *chosen < 0 || *chosen > last ||
        cmGetScoreWindow() != &window)
        return;
    mvTimeCursor();
    if (isPegbar) {
        cmSetCurrentTap(window, *chosen);
    } else if (auto* sheet = dynamic_cast<ScoreWnd*>(&window)) {
        // An X-sheet window changes its layer by its own method. For any other score window the
        // header is written and the views are refreshed here.
        sheet->cmSetCurrentLayer(*chosen);
    } else {
        cmGetScoreWndInfo(window).Score.Header.CurrentColumn = *chosen;
        RefreshViews(SheetChange::Values);
    }
}

void cmApplyPanelKey(ScoreWindow& window, const char* diagnostic,
                     const std::function<bool()>& write)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    const bool wasModified = sheet.IsModified;
    // Stays empty if making the copy itself runs out of memory. Nothing has been written then, and
    // the handler has nothing to put back.
    std::optional<ScoreData> before;
    try {
        before = sheet.Score;
        // When write answers false the undo step is not attempted. Either failure ends in the
        // pending message.
        if (!write() || !cmChangeUndoBuffer(window))
            ShowPendingError();
    } catch (const std::bad_alloc&) {
        // The flag may be written and the windows half drawn: the sheet goes back, and the windows
        // are drawn again once there is memory.
        if (before) {
            // Moved, not copied, since memory has just run out. The modified flag goes back with
            // the score so that the two still agree.
            sheet.Score = std::move(*before);
            sheet.IsModified = wasModified;
        }
        Application::FailEvent(diagnostic, Application::Lost::Views);
    }
}

} // namespace movra
