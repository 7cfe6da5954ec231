#pragma once

#include <string>

class QObject;
class QWidget;

namespace layout {

// A new control of one of the intrinsic kinds that layout controls create at
// run time by programmatic identifier (AddControl): "VB.Label",
// "VB.CommandButton", "VB.TextBox", "VB.CheckBox", "VB.Frame" and
// "VB.Timer", compared without regard to case; a child of parent.
// RunTimeError 711 ("Invalid class string") for any other identifier.
QObject* CreateControl(const std::string& progId, QWidget* parent);

} // namespace layout
