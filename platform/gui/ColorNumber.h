#pragma once

#include <QColor>
#include <cstdint>

namespace platform::gui {

// Colours travel through the program as the platform's colour numbers: the
// lowest byte red, then green, then blue. A number with the top bit set
// (0x80000000 + index) names a system colour, taken from the application's
// palette.
QColor colorFromNumber(int32_t color);
// The plain colour number of a colour (top byte 0).
int32_t numberFromColor(const QColor& color);
// A system colour number translated to its plain colour number; other
// numbers keep their three low bytes.
int32_t translateColor(int32_t color);

} // namespace platform::gui
