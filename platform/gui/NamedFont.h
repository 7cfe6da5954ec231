#pragma once

#include <QFont>

namespace platform::gui {

// The free font that stands in for the forms' fonts ("Tahoma", "MS Sans
// Serif") where they are not installed. It has Arial's letter widths: at the
// forms' sizes their captions fit the boxes the forms were laid out for,
// where the system's default sans serif runs wider and cuts them off.
inline constexpr const char* InterfaceFamily = "Liberation Sans";

// Makes every font asked for by a form's font name take InterfaceFamily
// where the named one is not installed. Called once, before any widget is
// made.
void useInterfaceFamily();

// A font asked for by the name the forms were designed with.
QFont namedFont(const char* family, double points, bool bold = false);

// The forms' own font: "Tahoma" 8.25 points.
inline QFont formFont() { return namedFont("Tahoma", 8.25); }

} // namespace platform::gui
