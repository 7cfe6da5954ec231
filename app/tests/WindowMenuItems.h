#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <string>
#include <vector>

// Every command a user can choose from a window's menus: the items of its
// menu bar, submenus included, and of the pop-up menus its pages show on
// their parts, each known by its object name. A test or benchmark that must
// cover every command takes the list from the window, so that an item added
// to a menu cannot be left out unseen.
namespace windowmenus {

struct MenuItem {
    // The object name; a member of an array of items that share one name
    // has its index in the array after it: "mnuEditSendTo(2)". An item
    // without a name has its path.
    std::string name;
    // The captions that lead to it: "Edit > Send to... > Send to Mosaic".
    std::string path;
    QAction* action = nullptr;
    // In a pop-up menu of a page rather than in the menu bar.
    bool popup = false;
    // For a pop-up menu's item, the part of the window it pops up on.
    const QWidget* owner = nullptr;
};

namespace detail {

inline std::string caption(const QAction& action) { return action.text().remove(QLatin1Char('&')).toStdString(); }

// The item's name, with its index among the items of the menu that share
// it when there are several; an item without a name is known by its path.
inline std::string itemName(const QMenu& menu, const QAction& action, const std::string& path) {
    const QString name = action.objectName();
    if (name.isEmpty())
        return path;
    int index = 0;
    int sharing = 0;
    for (const QAction* other : menu.actions()) {
        if (other->objectName() != name)
            continue;
        if (other == &action)
            index = sharing;
        ++sharing;
    }
    const std::string base = name.toStdString();
    return sharing > 1 ? base + "(" + std::to_string(index) + ")" : base;
}

// The items of the menu and its submenus; owner: the part of the window a
// pop-up menu pops up on, none for the menu bar's.
inline void collect(QMenu& menu, const std::string& path, const QWidget* owner, std::vector<MenuItem>& items) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const std::string here = path.empty() ? caption(*action) : path + " > " + caption(*action);
        if (QMenu* submenu = action->menu())
            collect(*submenu, here, owner, items);
        else
            items.push_back({itemName(menu, *action, here), here, action, owner != nullptr, owner});
    }
}

// The menus of the menu bar and their submenus, each before its submenus.
inline void barMenus(QMenu& menu, std::vector<QMenu*>& menus) {
    menus.push_back(&menu);
    for (QAction* action : menu.actions())
        if (QMenu* submenu = action->menu())
            barMenus(*submenu, menus);
}

inline bool ofMenuBar(const QMenu& menu) {
    for (const QObject* holder = menu.parent(); holder; holder = holder->parent())
        if (qobject_cast<const QMenuBar*>(holder))
            return true;
    return false;
}

inline std::vector<QMenu*> menuBarMenus(const QMainWindow& window) {
    std::vector<QMenu*> menus;
    for (QAction* action : window.menuBar()->actions())
        if (QMenu* menu = action->menu())
            barMenus(*menu, menus);
    return menus;
}

} // namespace detail

// Opens every menu of the menu bar as the user does, each before its
// submenus, so that the items take the states they have for the page shown.
inline void openMenus(const QMainWindow& window) {
    for (QMenu* menu : detail::menuBarMenus(window))
        emit menu->aboutToShow();
}

// Every item of the window: the menu bar's in its order, then the items of
// every other menu inside the window (the pages' pop-up menus) that is not
// itself a submenu of one of them. Separators and submenus are no items;
// hidden and disabled items are listed as they are.
inline std::vector<MenuItem> allItems(const QMainWindow& window) {
    std::vector<MenuItem> items;
    for (QAction* action : window.menuBar()->actions())
        if (QMenu* menu = action->menu())
            detail::collect(*menu, detail::caption(*action), nullptr, items);
    const std::vector<QMenu*> inBar = detail::menuBarMenus(window);
    std::vector<QMenu*> submenus;
    for (QMenu* menu : window.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->menu())
                submenus.push_back(action->menu());
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        const auto listed = [menu](const std::vector<QMenu*>& menus) {
            return std::find(menus.begin(), menus.end(), menu) != menus.end();
        };
        // (The menu bar's own, such as the one of the menus it has no room
        // for, hold its items again.)
        if (!listed(inBar) && !listed(submenus) && !detail::ofMenuBar(*menu))
            detail::collect(*menu, menu->objectName().toStdString(), menu->parentWidget(), items);
    }
    return items;
}

// The items a user can choose now: shown and enabled, in a menu that is
// enabled, once the menus have opened for the page shown (openMenus); a
// pop-up menu's only while the part it pops up on shows. A pop-up menu sets
// its items' states as it shows, so its items are listed as they were last
// set.
inline std::vector<MenuItem> choosableItems(const QMainWindow& window) {
    openMenus(window);
    std::vector<MenuItem> items;
    for (MenuItem& item : allItems(window)) {
        bool choosable =
            item.action->isVisible() && item.action->isEnabled() && (!item.owner || item.owner->isVisible());
        for (const QObject* menu = item.action->parent(); choosable && menu; menu = menu->parent())
            if (const auto* holder = qobject_cast<const QMenu*>(menu))
                choosable = holder->isEnabled() && (!holder->menuAction() || holder->menuAction()->isVisible());
        if (choosable)
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace windowmenus
