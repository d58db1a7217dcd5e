// The sheet's texts: its information card, its memo and the disk recorder's in-point. None of
// these can be undone; each forgets the sheet's history and marks it as modified.
#include "xsheet/score_wnd.h"
#include "xsheet/settings/score_setting_dlg.h"
#include "xsheet/settings/sheet_settings.h"

#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "render/export/info_card.h"
#include "ui/common_dialog.h"
#include "ui/hub.h"
#include "utility/feedback.h"
#include "utility/text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace movra {
namespace {

constexpr int kRecentCount = 10;

/// Texts entered before, oldest first; they last as long as the program.
using RecentValueList = std::vector<std::string>;

// The lists are a function's static, so every dialog opened later finds the same ones. Slots 0 and
// 1 belong to the title and the episode, 2 to 4 to the three memo lines. The index is not checked,
// so a field whose list is -1 must not get here.
RecentValueList& RecentValues(int list)
{
    static std::array<RecentValueList, 5> lists;
    return lists[list];
}

// An empty or known text is not added; the eleventh pushes the oldest out.
void cmAddRecentValue(const std::string& text, RecentValueList& list)
{
    // A text that is known keeps its old place; entering it again does not make it the newest.
    if (text.empty() || std::ranges::count(list, text) > 0)
        return;
    // The oldest goes before the new one is added, so a list never holds more than ten: with "a"
    // to "j" kept, a new "k" pushes out "a" and stands last.
    if (list.size() == kRecentCount)
        list.erase(list.begin());
    list.push_back(text);
}

// A menu of the texts at a button, with the edit's own checked over it; the chosen one replaces it.
void cmPopupRecentValues(QToolButton& button, QLineEdit& edit, const RecentValueList& list)
{
    // The position below reads the first action, so an empty list must not get that far.
    if (list.empty())
        return;
    QMenu menu;
    // Stays 0 when the edit's text is not in the list; the menu then opens with its first item at
    // the button.
    int current = 0;
    for (int i = 0; i < std::ssize(list); ++i) {
        QAction* item = menu.addAction(ToQString(list[i]));
        item->setCheckable(true);
        item->setChecked(edit.text().toStdString() == list[i]);
        item->setData(i);
        if (item->isChecked())
            current = i;
    }
    // Raises the menu so that the checked item lies at the button: with item 3 checked and items
    // 20 pixels high, it opens 60 pixels above the button's top. This takes the first item's
    // height for that of the others.
    const QPoint at = button.mapToGlobal(QPoint(0, 0)) -
                      QPoint(0, current * menu.actionGeometry(menu.actions()[0]).height());
    // A menu closed without a choice gives null, and the edit keeps its text.
    if (const QAction* chosen = menu.exec(at))
        edit.setText(ToQString(list[chosen->data().toInt()]));
}

// Writes to the caller's info only in OnOk. The order of the AddField calls is a contract: OnOk
// finds each text by its position in edits_, so a field added, removed or moved here has to change
// there too.
class ScoreInfoDlg : public CommonDlg {
public:
    explicit ScoreInfoDlg(ScoreInfo& info) : CommonDlg("Sheet Info"), info_(info)
    {
        // List is the field's slot in RecentValues, or -1 for a field without a button for recent
        // texts.
        const struct {
            const char* Label;
            const char* Name;
            std::string ScoreInfo::*Field;
            int List;
        } kFields[] = {
            {"&Title :", "titleEdit", &ScoreInfo::Title, 0},
            {"&Episode :", "episodeEdit", &ScoreInfo::Episode, 1},
            {"Se&quence :", "sequenceEdit", &ScoreInfo::Sequence, -1},
            {"S&cene :", "sceneEdit", &ScoreInfo::Scene, -1},
            {"Sec&onds :", "secondsEdit", &ScoreInfo::Seconds, -1},
            {"&Frames :", "framesEdit", &ScoreInfo::Frames, -1},
            {"T&ake :", "takeEdit", &ScoreInfo::Take, -1},
        };
        for (const auto& field : kFields)
            AddField(field.Label, field.Name, info.*field.Field, field.List);
        for (int line = 0; line < 3; ++line)
            AddField(QString("Memo &%1 :").arg(line + 1),
                     QString("memo%1Edit").arg(line + 1).toUtf8().constData(), info.MemoLines[line],
                     2 + line);
    }

private:
    // Adds one row and records its edit. The widgets are made without a parent and pass to the
    // form with the row.
    void AddField(const QString& label, const char* name, const std::string& text, int list)
    {
        auto* edit = new QLineEdit(ToQString(text));
        edit->setObjectName(name);
        edit->setMaxLength(int(kMaxInfoLength));
        edits_.emplace_back(edit, list);
        // Without a list the edit goes in alone, and the form itself ties the label's key to it.
        if (list < 0)
            return Form().addRow(label, edit);
        auto* row = new QHBoxLayout;
        auto* button = new QToolButton;
        // "titleEdit" gives the button the name "titleRecent".
        button->setObjectName(QString(name).replace("Edit", "Recent"));
        CreateButtonBitmap(*button);
        // Decided once: the lists grow only in OnOk, so an empty one stays empty while the dialog
        // is being filled in.
        button->setEnabled(!RecentValues(list).empty());
        // The lambda keeps the slot's number and looks the list up at each click.
        connect(button, &QToolButton::clicked, this,
                [=] { cmPopupRecentValues(*button, *edit, RecentValues(list)); });
        row->addWidget(edit);
        row->addWidget(button);
        // A label beside a row, unlike one beside an edit, needs to be told what its key reaches.
        auto* named = new QLabel(label);
        named->setBuddy(edit);
        Form().addRow(named, row);
    }

    bool OnOk() override
    {
        // Seven fields and three memo lines. Another field needs a longer array and a place in the
        // assignment below.
        std::array<std::string, 10> texts;
        for (size_t i = 0; i < edits_.size(); ++i) {
            // The edit's limit counts UTF-16 units, but the text is stored as UTF-8, where "é"
            // takes two bytes, so it is cut again here. The recent list gets the cut text, the
            // same as the sheet.
            texts[i] = std::string(CutText(edits_[i].first->text().toStdString(), kMaxInfoLength));
            if (edits_[i].second >= 0)
                cmAddRecentValue(texts[i], RecentValues(edits_[i].second));
        }
        // Filled by position, in the order in which the constructor added the edits.
        info_ = {texts[0], texts[1], texts[2], texts[3],
                 texts[4], texts[5], texts[6], {texts[7], texts[8], texts[9]}};
        return true;
    }

    ScoreInfo& info_;
    // Each edit with its slot in RecentValues, -1 for none. The pointers do not own the edits.
    std::vector<std::pair<QLineEdit*, int>> edits_;
};

// Edits the string it is given by reference, which must outlive the dialog. The text is shown with
// LF line ends and gets CR LF back in OnOk.
class ScoreMemoDlg : public CommonDlg {
public:
    explicit ScoreMemoDlg(std::string& memo, bool readOnly = false)
        : CommonDlg("Memo"), memo_(memo), edit_(new QPlainTextEdit)
    {
        edit_->setObjectName("memoEdit");
        // The sheet keeps its lines ending in CR LF.
        edit_->setPlainText(ToQString(ReplaceAll(memo, "\r\n", "\n")));
        edit_->setReadOnly(readOnly);
        // As in any dialog, Tab goes on to the buttons.
        edit_->setTabChangesFocus(true);
        Form().addRow(edit_);
        if (readOnly)
            Buttons().setStandardButtons(QDialogButtonBox::Ok);
    }

private:
    // Without memory for the new text the dialog stays open, and the memo as it was.
    bool OnOk() override
    {
        // The new text is built before it is assigned, so a failure while building leaves memo_
        // whole. The constructor took the CR out of each pair, so "a\r\nb" is edited as "a\nb" and
        // returns as "a\r\nb", without a doubled CR.
        try {
            memo_ = ReplaceAll(edit_->toPlainText().toStdString(), "\n", "\r\n");
        } catch (const std::bad_alloc&) {
            cmSetErrorID(Message::NoMemoryForCommand,
                         {.Diagnostic = "ScoreMemoDlg_OnCommand mvAlloc failure :",
                          .Code = MVERR_OUT_OF_MEMORY,
                          .Force = true});
            cmShowErrorMessage(ToWindowHandle(this));
            return false;
        }
        return true;
    }

    std::string& memo_;
    QPlainTextEdit* edit_;
};

// The edits are made in the initializer list, which runs in the order of the members' declaration;
// that order is also the order of the rows, so moving a member moves its row.
class InPointDlg : public CommonDlg {
public:
    explicit InPointDlg(TimeCode& inPoint)
        : CommonDlg("In-Point Setup"), inPoint_(inPoint),
          hours_(AddEdit("&Hours :", "hoursEdit", 4, QString::number(inPoint.Hours))),
          minutes_(AddEdit("&Minutes :", "minutesEdit", 4, QString::number(inPoint.Minutes))),
          seconds_(AddEdit("&Seconds :", "secondsEdit", 4, QString::number(inPoint.Seconds))),
          frames_(AddEdit("&Frames :", "framesEdit", 4, QString::number(inPoint.Frames)))
    {}

private:
    bool OnOk() override
    {
        // The four checks form a chain: once one gives nothing, the later ones are skipped and
        // pass the nothing on, so the user deals with one field at a time. Each end in
        // kTimeCodeEnds is the first value that is too large, hence the - 1.
        const auto hours = mvwIntValueCheck(hours_, 0, kTimeCodeEnds.Hours - 1, inPoint_.Hours);
        const auto minutes =
            hours ? mvwIntValueCheck(minutes_, 0, kTimeCodeEnds.Minutes - 1, inPoint_.Minutes)
                  : std::nullopt;
        const auto seconds =
            minutes ? mvwIntValueCheck(seconds_, 0, kTimeCodeEnds.Seconds - 1, inPoint_.Seconds)
                    : std::nullopt;
        const auto frames =
            seconds ? mvwIntValueCheck(frames_, 0, kTimeCodeEnds.Frames - 1, inPoint_.Frames)
                    : std::nullopt;
        // The last link has a value only if all four have one, so this single test covers the
        // dereferences below.
        if (!frames)
            return false;
        inPoint_ = {*hours, *minutes, *seconds, *frames};
        return true;
    }

    TimeCode& inPoint_;
    QLineEdit& hours_;
    QLineEdit& minutes_;
    QLineEdit& seconds_;
    QLineEdit& frames_;
};

// A change of the header that cannot be undone.
bool StoreHeader(ScoreWnd& window, const ScoreHeader& header)
{
    window.Info().Score.Header = header;
    // The sheet is marked as modified even when resetting the history fails; the failure is only
    // passed on to the caller.
    const bool hasHistory = cmResetUndoBuffer(window);
    cmSetScoreModified(window);
    return hasHistory;
}

// Runs a dialog on one field of a copy of the header, so that a cancelled dialog leaves the sheet
// alone. The dialog's type is named by the caller and the field's type follows from the member
// pointer. False comes only from StoreHeader; a refused or cancelled edit counts as success.
template <class Dialog, class Field>
bool EditHeader(ScoreWnd& window, Field ScoreHeader::*field)
{
    if (!window.Info().IsEditable) {
        mvMessageBeep();
        return true;
    }
    ScoreHeader header = window.Info().Score.Header;
    Dialog dialog(header.*field);
    // Confirming stores the header and drops the history even if the user changed nothing.
    return !dialog.Ask() || StoreHeader(window, header);
}

/// Sheet Info: the texts, and the information card drawn again in the Rendering window with them.
bool cmScoreSettingInformation(ScoreWnd& window)
{
    // Kept for comparison, because EditHeader answers true for a cancelled dialog as well as for a
    // stored one.
    const ScoreInfo before = window.Info().Score.Header.Info;
    const bool result = EditHeader<ScoreInfoDlg>(window, &ScoreHeader::Info);
    ScoreWndInfo& info = window.Info();
    // Without a change, or without an image to draw on, the card needs no work.
    if (info.Score.Header.Info == before || !info.RenderImage)
        return result;
    int err = 0;
    // By now the texts are stored, so a failed drawing is reported but does not change the result,
    // and the views are still refreshed below.
    if (!cmDrawBoldImage(info.Score.Header, info.RenderImage.Get(), err)) {
        cmSetErrorID(
            Message::NoMemoryForCommand,
            {.Diagnostic = "cmScoreSettingInformation cmDrawBoldImage failure :", .Code = err});
        cmShowErrorMessage(Host().GetFrameWindow());
    }
    RefreshViews(SheetChange::Everything);
    return result;
}

bool cmScoreInPoint(ScoreWnd& window)
{
    return EditHeader<InPointDlg>(window, &ScoreHeader::InPoint);
}

} // namespace

bool cmScoreMemo(ScoreWnd& window, bool readOnly)
{
    // Reading skips EditHeader, so it works on a sheet that cannot be edited and keeps the undo
    // history.
    if (!readOnly)
        return EditHeader<ScoreMemoDlg>(window, &ScoreHeader::Memo);
    // OnOk writes to the string it was given even in a read-only dialog; the copy takes that and
    // is then dropped.
    std::string memo = window.Info().Score.Header.Memo;
    ScoreMemoDlg(memo, true).Ask();
    return true;
}

bool cmScoreSettingCommand(ScoreWnd& window, Command command)
{
    switch (command) {
    case Command::GeneralSettings:
        return cmScoreSettingGeneral(window);
    case Command::SheetInformation:
        return cmScoreSettingInformation(window);
    case Command::SheetMemo:
        return cmScoreMemo(window, false);
    case Command::InPoint:
        return cmScoreInPoint(window);
    // A command that is not handled here counts as done, not as failed.
    default:
        return true;
    }
}

} // namespace movra
