#include "resources/controls/edit_filter.h"

#include "utility/feedback.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace movra {
namespace {

constexpr const char* kFilterName = "editFilter";

bool Refuses(EditFilter kind, QChar character)
{
    const auto isAmong = [character](const char* characters) {
        return QLatin1String(characters).contains(character);
    };
    switch (kind) {
    case EditFilter::Path:
        return isAmong("\"*,;<>?|");
    case EditFilter::FileName:
        return isAmong("\"*,/:;<>?\\|");
    case EditFilter::SignedNumber:
        return !isAmong("-.0123456789");
    case EditFilter::UnsignedNumber:
        return !isAmong(".0123456789");
    }
    return false;
}

// Watches every way in which text comes into an edit: typed (when asked to), pasted with the keys,
// the context menu or the middle button, or dropped.
class TextFilter : public QObject {
public:
    TextFilter(QLineEdit& edit, std::function<bool(QChar)> refuses, bool checksTyping)
        : QObject(&edit), edit_(edit), refuses_(std::move(refuses)), checksTyping_(checksTyping)
    {
        setObjectName(kFilterName);
        edit.installEventFilter(this);
    }

private:
    bool Takes(const QString& text) const { return std::ranges::none_of(text, refuses_); }

    static QString Clipboard(QClipboard::Mode mode)
    {
        return QGuiApplication::clipboard()->text(mode);
    }

    bool TakesTyped(const QString& typed) const
    {
        return !checksTyping_ ||
               std::ranges::none_of(typed, [this](QChar c) { return c.isPrint() && refuses_(c); });
    }

    // Keys such as Backspace and Enter type no character, although Qt gives them one, and an edit
    // takes no character typed with Ctrl: those are its own keys, such as Ctrl+A and Ctrl+C.
    bool TakesKey(const QKeyEvent& key) const
    {
        if (key.matches(QKeySequence::Paste))
            return Takes(Clipboard(QClipboard::Clipboard));
        const Qt::KeyboardModifiers keys = key.modifiers();
        return keys == Qt::ControlModifier || keys == (Qt::ControlModifier | Qt::ShiftModifier) ||
               TakesTyped(key.text());
    }

    static QAction* FindPaste(const QMenu& menu)
    {
        for (QAction* action : menu.actions()) {
            if (action->text().section('\t', 0, 0) == QLineEdit::tr("&Paste"))
                return action;
        }
        return nullptr;
    }

    void ShowMenu(const QContextMenuEvent& event)
    {
        QMenu* menu = edit_.createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction* paste = FindPaste(*menu)) {
            paste->disconnect();
            connect(paste, &QAction::triggered, this, [this] {
                if (Takes(Clipboard(QClipboard::Clipboard)))
                    edit_.paste();
                else
                    mvMessageBeep();
            });
        }
        menu->popup(event.globalPos());
    }

    bool eventFilter(QObject* /*edit*/, QEvent* event) override
    {
        bool takes = true;
        switch (event->type()) {
        case QEvent::KeyPress:
            takes = TakesKey(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::InputMethod:
            takes = TakesTyped(static_cast<QInputMethodEvent*>(event)->commitString());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection())
                takes = Takes(Clipboard(QClipboard::Selection));
            break;
        case QEvent::Drop:
            takes = Takes(static_cast<QDropEvent*>(event)->mimeData()->text());
            break;
        case QEvent::ContextMenu:
            ShowMenu(*static_cast<QContextMenuEvent*>(event));
            return true;
        default:
            break;
        }
        if (!takes)
            mvMessageBeep();
        return !takes;
    }

    QLineEdit& edit_;
    std::function<bool(QChar)> refuses_;
    bool checksTyping_;
};

} // namespace

void mvwSubclassCtrl(QLineEdit& edit, EditFilter kind, bool remove)
{
    if (!remove && (kind < EditFilter::Path || kind > EditFilter::UnsignedNumber))
        return;
    delete edit.findChild<QObject*>(kFilterName);
    if (!remove)
        new TextFilter(
            edit, [kind](QChar c) { return Refuses(kind, c); }, true);
}

void mvwGuardPaste(QLineEdit& edit, std::function<bool(QChar)> refuses)
{
    delete edit.findChild<QObject*>(kFilterName);
    new TextFilter(edit, std::move(refuses), false);
}

} // namespace movra
