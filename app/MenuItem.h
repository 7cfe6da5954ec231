#pragma once

#include <QKeySequence>
#include <functional>

class QAction;
class QMenu;

// An item added to the end of a menu, its caption UTF-8 text.
QAction* AddMenuItem(QMenu& menu, const char* caption, const QKeySequence& shortcut = {});
// The same, running command when chosen.
QAction* AddCommandItem(QMenu& menu, const char* caption, std::function<void()> command);
