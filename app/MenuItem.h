#pragma once

#include <QKeySequence>
#include <functional>

class QAction;
class QMenu;
class QObject;

// An item added to the end of a menu, its caption UTF-8 text.
QAction* AddMenuItem(QMenu& menu, const char* caption, const QKeySequence& shortcut = {});
// Runs command whenever the item is chosen, while context lives. An error the
// command throws is shown as the command starts and goes no further.
void ConnectCommand(QAction& item, QObject& context, std::function<void()> command);
// An item added to the end of a menu, running command (as ConnectCommand)
// when chosen.
QAction* AddCommandItem(QMenu& menu, const char* caption, std::function<void()> command);
