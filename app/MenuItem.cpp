#include "app/MenuItem.h"

#include <QAction>
#include <QMenu>

QAction* AddMenuItem(QMenu& menu, const char* caption, const QKeySequence& shortcut) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setShortcut(shortcut);
    return action;
}

QAction* AddCommandItem(QMenu& menu, const char* caption, std::function<void()> command) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    QObject::connect(action, &QAction::triggered, &menu, std::move(command));
    return action;
}
