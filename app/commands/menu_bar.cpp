/*
 * Builds the menus from the command table and brings them up to date just before they show.
 * AddItems makes an action for each table item and pairs the two in actions_, and cmUpdateMenu
 * goes through those pairs with a freshly read MenuState. A chosen action only posts the command
 * in its data; nothing is carried out here.
 */
#include "app/commands/menu_bar.h"

#include "ui/windows/mdi_client.h"
#include "utility/window/status_bar.h"

#include <QActionGroup>

namespace movra {
namespace {

Command CommandOf(const QAction* action)
{
    return static_cast<Command>(action->data().toInt());
}

// A popup has no help, and so has no command either.
void OnMenuSelect(const QAction* action)
{
    const Command command = CommandOf(action);
    const MenuItem* item = command == Command::None ? nullptr : FindMenuItem(command);
    mvwSetBarText(item ? item->Help : "");
}

} // namespace

MenuBar::MenuBar(std::function<MenuState()> readState) : readState_(std::move(readState))
{
    // A menu bar that the desktop shows in its own place would not tell when a menu opens or is
    // walked through.
    setNativeMenuBar(false);
    AddItems(*this, GetMainMenu());
    for (const QAction* popup : actions()) {
        // Qt passes hovered and triggered up from a submenu to the popups that led to it, so
        // connecting the bar's own popups covers the nested ones too.
        connect(popup->menu(), &QMenu::aboutToShow, this, [this] { cmUpdateMenu(); });
        connect(popup->menu(), &QMenu::aboutToHide, ResetStatusBarText);
        connect(popup->menu(), &QMenu::hovered, OnMenuSelect);
        connect(popup->menu(), &QMenu::triggered,
                [](const QAction* action) { PostCommand(CommandOf(action)); });
    }
}

void MenuBar::AddItems(QWidget& menu, std::span<const MenuItem> items)
{
    for (const MenuItem& item : items) {
        // Of the keys "A B" only "A" is shown. QMenu draws what follows the tab in its shortcut
        // column, but this registers no shortcut.
        const QString key = QString(item.Keys).section(' ', 0, 0);
        auto* action =
            new QAction(key.isEmpty() ? QString(item.Text) : item.Text + ('\t' + key), &menu);
        action->setSeparator(*item.Text == '\0');
        // A list has no items in the table yet, but still needs a popup that can be filled later.
        if (item.IsList() || !item.Items.empty()) {
            auto* popup = new QMenu(&menu);
            action->setMenu(popup);
            AddItems(*popup, item.Items);
            if (item.IsList())
                (item.Id == Command::FirstEffect ? effectMenu_ : scoreMenu_) = popup;
        } else {
            action->setData(static_cast<int>(item.Id));
        }
        menu.addAction(action);
        // The item is kept by address, so the table must outlive the menu bar.
        actions_.emplace_back(&item, action);
    }
}

void MenuBar::cmUpdateMenu()
{
    const MenuState state = readState_();
    for (const auto& [item, action] : actions_) {
        action->setEnabled(state.Allows(*item));
        if (const auto check = state.Checks.find(item->Id); check != state.Checks.end()) {
            // Only what is checked has a box, and no item is checked by choosing it alone.
            action->setCheckable(check->second);
            action->setChecked(check->second);
        }
    }
    ListScoreWindows();
}

void MenuBar::ListScoreWindows()
{
    // The group owns the actions made through it, so deleting it also takes the previous sheets
    // out of the menu. On the first call there is no group, and deleting null does nothing.
    delete scoreMenu_->findChild<QActionGroup*>();
    auto* group = new QActionGroup(scoreMenu_);
    Command command = Command::FirstScoreWindow;
    for (const MDIChildWnd* window : EnumScoreWindows()) {
        // Qt takes a single ampersand as the mark of a mnemonic, so "A&B" has to become "A&&B" to
        // be shown as it is.
        QAction* action = group->addAction(window->windowTitle().replace('&', "&&"));
        // Numbers follow the order of EnumScoreWindows, which ActivateScore relies on to find the
        // sheet again.
        action->setData(static_cast<int>(std::exchange(command, command + 1)));
        action->setCheckable(true);
        action->setChecked(window == FindTopMDIChild(MDIChildKind::Score));
        // Each sheet goes in front of the first action, so sheets enumerated as A, B, C are listed
        // as C, B, A. In an empty menu value(0) is null, and the action is appended.
        scoreMenu_->insertAction(scoreMenu_->actions().value(0), action);
    }
}

} // namespace movra
