#pragma once

#include <QFont>

namespace platform::gui {

// A font asked for by the name the forms were designed with; fontconfig
// substitutes an installed one where the family is missing.
QFont namedFont(const char* family, double points, bool bold = false);

// The forms' own font: "Tahoma" 8.25 points.
inline QFont formFont() { return namedFont("Tahoma", 8.25); }

} // namespace platform::gui
