#pragma once

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

// The menu's entries in order: captions with their shortcuts, "-" for a
// separator, submenus indented by two spaces.
inline void listMenu(const QMenu& menu, const std::string& indent, std::vector<std::string>& entries) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            entries.push_back(indent + "-");
            continue;
        }
        std::string entry = indent + action->text().toStdString();
        if (!action->shortcut().isEmpty())
            entry += " " + action->shortcut().toString().toStdString();
        entries.push_back(entry);
        if (action->menu())
            listMenu(*action->menu(), indent + "  ", entries);
    }
}
