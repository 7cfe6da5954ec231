/*
 * Goes both ways between a colour number and its text through one shared lookup object, and picks
 * a contrasting colour from the number's bytes alone.
 */
#include "core/model/modMainColorText.h"

#include "core/model/Variant.h"
#include "core/model/clsColorLookup.h"
#include "platform/RunTimeError.h"

using core::parseNumber;
using core::roundToLong;

namespace modMain {

std::string ColorToText(int32_t color) {
    clsColorLookup& lookup = SharedColorLookup();
    std::string name = lookup.RGBtoName(color);
    return name.empty() ? lookup.RGBtoHEX(color) : name;
}

int32_t TextToColor(const std::string& colorText) {
    if (!colorText.empty() && colorText[0] == '#')
        return SharedColorLookup().HEXtoRGB(colorText);
    // A numeric text is tried before the names, so "255" never reaches the name table.
    double number = 0;
    if (parseNumber(colorText, number)) {
        // roundToLong raises for a number beyond 32 bits, such as 1e20, which counts as no colour.
        try {
            return roundToLong(number);
        } catch (const RunTimeError&) {
            return 0;
        }
    }
    return SharedColorLookup().NameToRGB(colorText);
}

uint8_t ContrastByte(uint8_t channel) { return channel >= 128 ? 0 : 255; }

int32_t ContrastColor(int32_t color) {
    // The top byte of the number is dropped, so 0x7F0000FF gives 0xFFFF00.
    return ContrastByte(color & 0xFF) | ContrastByte((color >> 8) & 0xFF) << 8 |
           ContrastByte((color >> 16) & 0xFF) << 16;
}

} // namespace modMain
