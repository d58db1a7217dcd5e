#include "resources/controls/edit_filter.h"

#include "utility/feedback.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace movra {
namespace {

constexpr const char* kFilterName = "editFilter";

bool Refuses(EditFilter kind, QChar typed)
{
    const auto isAmong = [typed](const char* characters) {
        return QLatin1String(characters).contains(typed);
    };
    // Backspace, Tab, Enter, Esc and Delete type no character, although Qt gives them one.
    if (isAmong("\b\t\r\n\x1B\x7F"))
        return false;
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

class CharacterFilter : public QObject {
public:
    CharacterFilter(QLineEdit& edit, EditFilter kind) : QObject(&edit), kind_(kind)
    {
        setObjectName(kFilterName);
        edit.installEventFilter(this);
    }

private:
    bool eventFilter(QObject* /*edit*/, QEvent* event) override
    {
        QString typed;
        if (event->type() == QEvent::KeyPress)
            typed = static_cast<QKeyEvent*>(event)->text();
        else if (event->type() == QEvent::InputMethod)
            typed = static_cast<QInputMethodEvent*>(event)->commitString();
        if (std::ranges::none_of(typed, [this](QChar c) { return Refuses(kind_, c); }))
            return false;
        mvMessageBeep();
        return true;
    }

    EditFilter kind_;
};

} // namespace

void mvwSubclassCtrl(QLineEdit& edit, EditFilter kind, bool remove)
{
    if (!remove && (kind < EditFilter::Path || kind > EditFilter::UnsignedNumber))
        return;
    delete edit.findChild<QObject*>(kFilterName);
    if (!remove)
        new CharacterFilter(edit, kind);
}

} // namespace movra
