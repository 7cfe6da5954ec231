#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace platform::gui {

// The numbers that control events hand to their hosts, as the platform's
// events carry them:
// - KeyCode: the virtual key code (13 Enter, 27 Esc, 37 to 40 the arrows,
//   65 to 90 the letters, 112 the F1 key); 0 for a key with no code.
// - Shift: 1 Shift, 2 Ctrl, 4 Alt, added up.
// - Button: 1 left, 2 right, 4 middle, added up.
// - KeyAscii: the character typed, as its code (below 256 for the ANSI
//   range); 0 when the key types nothing.
int16_t keyCodeOf(const QKeyEvent& event);
int16_t shiftStateOf(Qt::KeyboardModifiers modifiers);
int16_t mouseButtonsOf(Qt::MouseButtons buttons);
int16_t keyAsciiOf(const QKeyEvent& event);

} // namespace platform::gui
