#pragma once

#include <QRgb>

// The bits of a cell's colour that count: red, green and blue. Colours that
// differ in nothing else are one colour on the grid.
inline constexpr QRgb ColourBits = 0x00FFFFFF;
