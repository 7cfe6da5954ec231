#pragma once

#include "testsupport/NamedControl.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// The actions and menus of a window (or of one menu) by their object names,
// for tests that drive the menus as the user does. A name that no object of
// the kind bears fails the test, and so does one that more than one bears,
// since a second object of the name would make the lookup a guess.
namespace detail {
template <typename Kind>
Kind* onlyNamed(const QObject& owner, const char* name) {
    if (owner.findChildren<Kind*>(QString::fromLatin1(name)).size() > 1)
        ADD_FAILURE() << "more than one object named " << name;
    return testsupport::named<Kind>(owner, name);
}
} // namespace detail

inline QAction* namedAction(const QObject& owner, const char* name) { return detail::onlyNamed<QAction>(owner, name); }

inline QMenu* namedMenu(const QObject& owner, const char* name) { return detail::onlyNamed<QMenu>(owner, name); }

// Member index of an array of menu items (items that share one name), in the
// order the menu made them.
inline QAction* namedAction(const QObject& owner, const char* name, size_t index) {
    const QList<QAction*> members = testsupport::namedArray<QAction>(owner, name);
    if (index >= static_cast<size_t>(members.size())) {
        ADD_FAILURE() << name << " has " << members.size() << " members, none of index " << index;
        throw std::logic_error(std::string("no member of ") + name);
    }
    return members[static_cast<qsizetype>(index)];
}
