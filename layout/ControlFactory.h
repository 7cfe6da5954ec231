#pragma once

#include <functional>
#include <string>

class QObject;
class QWidget;

namespace layout {

// Makes a new control of one kind as a child of parent.
using ControlMaker = std::function<QObject*(QWidget* parent)>;

// Controls that layout controls create at run time by programmatic
// identifier (AddControl). The intrinsic kinds "VB.Label", "VB.CommandButton",
// "VB.TextBox", "VB.CheckBox", "VB.Frame" and "VB.Timer" are known from the
// start; a program registers its own controls under their identifiers. A
// later registration of an identifier replaces the earlier one.
// Identifiers compare without regard to case.
void RegisterControlClass(const std::string& progId, ControlMaker make);

// A new control of that kind, a child of parent; RunTimeError 711 ("Invalid
// class string") for an identifier that nobody registered.
QObject* CreateControl(const std::string& progId, QWidget* parent);

} // namespace layout
