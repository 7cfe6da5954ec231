/*
 * Adds items to the end of a menu, with either a shortcut or a command that runs inside a guard
 * against thrown errors.
 */
#include "app/MenuItem.h"

#include "platform/widgets/GuardedApplication.h"

#include <QAction>
#include <QMenu>

QAction* AddMenuItem(QMenu& menu, const char* caption, const QKeySequence& shortcut) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setShortcut(shortcut);
    return action;
}

void ConnectCommand(QAction& item, QObject& context, std::function<void()> command) {
    QObject::connect(&item, &QAction::triggered, &context, platform::widgets::guardedCommand(std::move(command)));
}

QAction* AddCommandItem(QMenu& menu, const char* caption, std::function<void()> command) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    // The menu is the context, so whatever the command captures must stay valid while the menu
    // lives.
    ConnectCommand(*action, menu, std::move(command));
    return action;
}
