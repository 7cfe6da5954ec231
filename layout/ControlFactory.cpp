/*
 * Turns a programmatic identifier into a new Qt object through a fixed table: CreateControl lowers
 * the identifier, looks it up and runs the maker function stored there.
 */
#include "layout/ControlFactory.h"

#include "platform/RunTimeError.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace layout {

namespace {

// Changes only A to Z, so the result does not depend on the locale.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

using ControlMaker = QObject* (*)(QWidget* parent);

// Keys must be in lower case, because the identifier is lowered before the search; a key
// "VB.Label" would not be found.
const std::map<std::string, ControlMaker>& intrinsicKinds() {
    static const std::map<std::string, ControlMaker> kinds = {
        {"vb.label", [](QWidget* parent) -> QObject* { return new QLabel(parent); }},
        {"vb.commandbutton", [](QWidget* parent) -> QObject* { return new QPushButton(parent); }},
        {"vb.textbox", [](QWidget* parent) -> QObject* { return new QLineEdit(parent); }},
        {"vb.checkbox", [](QWidget* parent) -> QObject* { return new QCheckBox(parent); }},
        {"vb.frame", [](QWidget* parent) -> QObject* { return new QGroupBox(parent); }},
        {"vb.timer", [](QWidget* parent) -> QObject* { return new QTimer(parent); }},
    };
    return kinds;
}

} // namespace

QObject* CreateControl(const std::string& progId, QWidget* parent) {
    const auto found = intrinsicKinds().find(lowered(progId));
    if (found == intrinsicKinds().end())
        throw RunTimeError(711, "Invalid class string");
    // With a null parent Qt deletes nothing by itself, so the caller then owns the control.
    return found->second(parent);
}

} // namespace layout
