// The frame's menus, made from the table of commands.
#pragma once

#include "app/commands/menu_state.h"

#include <QMenuBar>

#include <vector>

namespace movra {

/// A chosen item posts its command, which is its action's data.
class MenuBar : public QMenuBar {
public:
    explicit MenuBar(std::function<MenuState()> readState);

    /// Enables and checks every item, and lists the open sheets. It runs whenever a menu opens.
    void cmUpdateMenu();

    /// Effects > Add, for the plug-in manager to fill.
    QMenu& EffectMenu() { return *effectMenu_; }

private:
    void AddItems(QWidget& menu, std::span<const MenuItem> items);
    void ListScoreWindows();

    std::function<MenuState()> readState_;
    std::vector<std::pair<const MenuItem*, QAction*>> actions_;
    QMenu* effectMenu_ = nullptr;
    QMenu* scoreMenu_ = nullptr;
};

} // namespace movra
