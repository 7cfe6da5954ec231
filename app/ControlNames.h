#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>
#include <utility>

// Gives each control its name in the code as its object name (the members of
// an array share one), so that a form's controls stay private and tests still
// find them by name.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

// Gives every member of an array of controls the array's name.
template <typename Members>
void NameControlArray(const Members& members, const char* name) {
    for (QObject* member : members)
        member->setObjectName(QString::fromLatin1(name));
}
