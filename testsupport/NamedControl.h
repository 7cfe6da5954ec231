#pragma once

#include "platform/widgets/ControlArray.h"

#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace detail {
template <typename Control>
Control& found(Control* control, const char* name) {
    if (!control) {
        ADD_FAILURE() << "no control named " << name << " of the kind asked for";
        throw std::logic_error(std::string("no control ") + name);
    }
    return *control;
}
} // namespace detail

// The control of a window found by its object name and kind, for tests that
// drive a window through its controls. A window without it fails the test
// (the throw ends it there).
template <typename Control>
Control& control(const QObject& window, const char* name) {
    return detail::found(window.findChild<Control*>(QString::fromLatin1(name)), name);
}

// Member index of the window's control array of the name given.
template <typename Control>
Control& control(const QObject& window, const char* name, int index) {
    for (Control* member : window.findChildren<Control*>(QString::fromLatin1(name)))
        if (platform::gui::controlArrayIndex(*member) == index)
            return *member;
    return detail::found<Control>(nullptr, name);
}

// The same as a pointer, for tests that keep controls in pointers.
template <typename Control>
Control* named(const QObject& window, const char* name) {
    return &control<Control>(window, name);
}

// The members of a control array (one name for all), in the order the form
// made them; none fails the test.
template <typename Control>
QList<Control*> namedArray(const QObject& window, const char* name) {
    const QList<Control*> members = window.findChildren<Control*>(QString::fromLatin1(name));
    if (members.isEmpty())
        detail::found<Control>(nullptr, name);
    return members;
}

} // namespace testsupport
