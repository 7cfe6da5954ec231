#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The rules of the palette manager's colour boxes and colour preview, apart
// from their widgets.
namespace colorinput {

// What a box does with a key typed into it.
enum class KeyAction {
    Pass,   // the box takes the key
    Commit, // swallowed; the box commits its text
    Refuse, // swallowed with a beep
};

// By the character code the key types (0 for keys that type nothing, which
// always pass, like Tab, Escape and Delete): the hexadecimal box takes
// digits, "a" to "f", "A" to "F", "#" and backspace; the number box digits
// and backspace. Enter commits in both.
KeyAction HexBoxKey(int16_t keyAscii);
KeyAction NumberBoxKey(int16_t keyAscii);

// The colour the number box's text gives: the text read as a 32-bit whole
// number (blanks around it allowed), clamped to 0..16777215; nothing when it
// cannot be read.
std::optional<int32_t> NumberBoxColor(const std::string& text);

// The preview's four shapes, in the order in which a point is looked up:
// the colour, then its red, green and blue parts.
struct ShapeRect {
    int32_t left, top, width, height; // twips
};
inline constexpr std::array<ShapeRect, 4> PreviewShapes{{
    {0, 0, 3360, 840},
    {3360, 30, 900, 240},
    {3360, 300, 900, 240},
    {3360, 570, 900, 240},
}};
// The shapes' colours for the colour: itself and its red, green and blue
// parts alone.
std::array<int32_t, 4> PreviewColors(int32_t color);
// The first shape whose rectangle holds the point (edges included); -1 for
// none.
int PreviewShapeAt(double xTwips, double yTwips);
// Whether a button released with the shift state over the preview adds the
// colour under it: the right button without Shift or the left one with it
// (buttons and shift state as control events number them).
bool PreviewReleaseAdds(int16_t button, int16_t shift);

} // namespace colorinput
