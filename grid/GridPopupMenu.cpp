/*
 * Rebuilds the popup menu from a flat list of items, opening submenus as their titles turn up, and
 * reports the chosen item's command through one callback.
 */
#include "grid/GridPopupMenu.h"

#include <QMenu>

void FillGridPopupMenu(QMenu& menu, const std::vector<GridPopupItem>& items,
                       const std::function<void(GridPopupCommand)>& chosen) {
    menu.clear();
    // clear() leaves the submenus made by addMenu as children of the menu.
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    QMenu* submenu = nullptr;
    for (const GridPopupItem& item : items) {
        QMenu* into = &menu;
        if (!item.submenu.empty()) {
            const QString title = QString::fromStdString(item.submenu);
            // Only the latest submenu is remembered: titles A, A share one submenu, also with a
            // plain item between them, but A, B, A makes a second A.
            if (!submenu || submenu->title() != title)
                submenu = menu.addMenu(title);
            into = submenu;
        }
        QAction* action = into->addAction(QString::fromStdString(item.caption));
        action->setEnabled(item.enabled);
        // The callback is copied into the connection, because the action can be triggered after
        // this function has returned.
        QObject::connect(action, &QAction::triggered, &menu, [chosen, command = item.command] { chosen(command); });
        if (item.separatorAfter)
            into->addSeparator();
    }
}
