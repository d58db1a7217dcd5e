/*
 * Edits Qt menus through plain handles, with new submenus owned by their parent menu.
 */
#include "platform/menu.h"

#include <QMenu>

namespace movra {
namespace {

QString ToMenuText(std::string_view text)
{
    // Qt would take a single ampersand for a mnemonic mark, so each is doubled.
    return QString::fromUtf8(text.data(), qsizetype(text.size())).replace('&', "&&");
}

} // namespace

void DeleteFirstMenuItem(MvMenu menu)
{
    if (QAction* first = ToMenu(menu)->actions().value(0))
        ToMenu(menu)->removeAction(first);
}

MvMenu InsertSubMenu(MvMenu menu, int position, std::string_view title)
{
    QMenu* parent = ToMenu(menu);
    auto* subMenu = new QMenu(ToMenuText(title), parent);
    // Past the last item, value() gives null and Qt appends the submenu.
    parent->insertMenu(parent->actions().value(position), subMenu);
    return ToMenuHandle(subMenu);
}

void AppendMenuItem(MvMenu menu, std::string_view text, int commandId)
{
    ToMenu(menu)->addAction(ToMenuText(text))->setData(commandId);
}

} // namespace movra
