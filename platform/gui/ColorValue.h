#pragma once

#include <QColor>
#include <cstdint>

namespace platform::gui {

// Colours as controls keep them in their properties: a 32-bit number with red
// in the low byte, then green, then blue (&H0080FFFF& is light yellow); or,
// with the high bit set, a system colour whose low byte is its index
// (&H8000000F& is the button face). Widgets turn them into QColor only where
// they paint.
inline constexpr int32_t SystemColorWindow = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t SystemColorButtonFace = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t SystemColorButtonShadow = static_cast<int32_t>(0x80000010u);

constexpr int32_t colorValue(int red, int green, int blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The colour to paint with; a system colour is looked up in the
// application's palette, except grey text (index 17), a fixed grey that
// disabled captions stay readable in on every colour scheme's face. An
// unknown system colour index gives black.
QColor toQColor(int32_t color);

} // namespace platform::gui
