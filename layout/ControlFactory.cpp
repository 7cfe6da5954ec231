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

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::map<std::string, ControlMaker>& classes() {
    static std::map<std::string, ControlMaker> known = {
        {"vb.label", [](QWidget* parent) { return new QLabel(parent); }},
        {"vb.commandbutton", [](QWidget* parent) { return new QPushButton(parent); }},
        {"vb.textbox", [](QWidget* parent) { return new QLineEdit(parent); }},
        {"vb.checkbox", [](QWidget* parent) { return new QCheckBox(parent); }},
        {"vb.frame", [](QWidget* parent) { return new QGroupBox(parent); }},
        {"vb.timer", [](QWidget* parent) { return new QTimer(parent); }},
    };
    return known;
}

} // namespace

void RegisterControlClass(const std::string& progId, ControlMaker make) {
    classes()[lowered(progId)] = std::move(make);
}

QObject* CreateControl(const std::string& progId, QWidget* parent) {
    const auto found = classes().find(lowered(progId));
    if (found == classes().end())
        throw RunTimeError(711, "Invalid class string");
    return found->second(parent);
}

} // namespace layout
