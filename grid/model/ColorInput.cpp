/*
 * Decides what the colour boxes and the colour preview do with keys, text and mouse releases,
 * using plain numbers instead of widgets. The functions keep no state: each answer depends on the
 * arguments and the constant tables alone.
 */
#include "grid/model/ColorInput.h"

#include <QString>
#include <algorithm>

namespace colorinput {

namespace {

constexpr int16_t Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Delete = 127;
constexpr int16_t LeftButton = 1, RightButton = 2, ShiftMask = 1;

bool typesNothing(int16_t keyAscii) {
    return keyAscii == 0 || keyAscii == Tab || keyAscii == Escape || keyAscii == Delete;
}

bool isDigit(int16_t keyAscii) { return keyAscii >= '0' && keyAscii <= '9'; }

} // namespace

KeyAction HexBoxKey(int16_t keyAscii) {
    if (keyAscii == Enter)
        return KeyAction::Commit;
    const bool hexLetter = (keyAscii >= 'a' && keyAscii <= 'f') || (keyAscii >= 'A' && keyAscii <= 'F');
    if (typesNothing(keyAscii) || keyAscii == Backspace || isDigit(keyAscii) || hexLetter || keyAscii == '#')
        return KeyAction::Pass;
    return KeyAction::Refuse;
}

KeyAction NumberBoxKey(int16_t keyAscii) {
    if (keyAscii == Enter)
        return KeyAction::Commit;
    if (typesNothing(keyAscii) || keyAscii == Backspace || isDigit(keyAscii))
        return KeyAction::Pass;
    return KeyAction::Refuse;
}

std::optional<int32_t> NumberBoxColor(const std::string& text) {
    bool ok = false;
    // Text beyond 32 bits fails here and gives nothing, while a readable number is clamped:
    // "16777216" gives 16777215, "-5" gives 0, "3000000000" gives no colour.
    const int number = QString::fromStdString(text).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return std::clamp(number, 0, 0xFFFFFF);
}

// Red is the low byte: 0x336699 gives 0x99, 0x6600 and 0x330000 as its parts.
std::array<int32_t, 4> PreviewColors(int32_t color) { return {color, color & 0xFF, color & 0xFF00, color & 0xFF0000}; }

int PreviewShapeAt(double xTwips, double yTwips) {
    for (size_t i = 0; i < PreviewShapes.size(); ++i) {
        const ShapeRect& shape = PreviewShapes[i];
        // Edges count on both sides, so x = 3360, y = 100 lies in shapes 0 and 1; the lower index
        // wins.
        if (xTwips >= shape.left && xTwips <= shape.left + shape.width && yTwips >= shape.top &&
            yTwips <= shape.top + shape.height)
            return static_cast<int>(i);
    }
    return -1;
}

bool PreviewReleaseAdds(int16_t button, int16_t shift) {
    // Other bits of the shift state are masked out and make no difference.
    const bool shifted = (shift & ShiftMask) != 0;
    return (button == RightButton && !shifted) || (button == LeftButton && shifted);
}

} // namespace colorinput
