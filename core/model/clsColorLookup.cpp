/*
 * Translates between colour names, "#RRGGBB" texts and colour numbers by way of two stores filled
 * from one constant table. The constructor enters each pair in both directions. The text form is
 * the meeting point: a name becomes a number through its text, and a number is written as text
 * before its name is looked up. An unknown name gives an empty text, which in turn reads as 0, the
 * same number as black.
 */
#include "core/model/clsColorLookup.h"

#include <array>

#include <cstdio>

namespace {

// Both members point to string literals, so they stay valid for the whole run and the table can be
// a compile-time constant.
struct NamedColor {
    const char* name;
    const char* value;
};

// In ascending name order: where two names share a value (fuchsia and
// magenta) the later one is the name of the value.
constexpr NamedColor NamedColors[] = {
    {"aliceblue", "#F0F8FF"},
    {"antiquewhite", "#FAEBD7"},
    {"aquamarine", "#7FFFD4"},
    {"azure", "#F0FFFF"},
    {"beige", "#F5F5DC"},
    {"bisque", "#FFE4C4"},
    {"black", "#000000"},
    {"blanchedalmond", "#FFEBCD"},
    {"blue", "#0000FF"},
    {"blueviolet", "#8A2BE2"},
    {"brown", "#A52A2A"},
    {"burlywood", "#DEB887"},
    {"cadetblue", "#5F9EA0"},
    {"chartreuse", "#7FFF00"},
    {"chocolate", "#D2691E"},
    {"coral", "#FF7F50"},
    {"cornflowerblue", "#6495ED"},
    {"cornsilk", "#FFF8DC"},
    {"crimson", "#DC143C"},
    {"cyan", "#00FFFF"},
    {"darkblue", "#00008B"},
    {"darkcyan", "#008B8B"},
    {"darkgoldenrod", "#B8860B"},
    {"darkgray", "#A9A9A9"},
    {"darkgreen", "#006400"},
    {"darkkhaki", "#BDB76B"},
    {"darkmagenta", "#8B008B"},
    {"darkolivegreen", "#556B2F"},
    {"darkorange", "#FF8C00"},
    {"darkorchid", "#9932CC"},
    {"darkred", "#8B0000"},
    {"darksalmon", "#E9967A"},
    {"darkseagreen", "#8FBC8F"},
    {"darkslateblue", "#483D8B"},
    {"darkslategray", "#2F4F4F"},
    {"darkturquoise", "#00CED1"},
    {"darkviolet", "#9400D3"},
    {"deeppink", "#FF1493"},
    {"deepskyblue", "#00BFFF"},
    {"dimgray", "#696969"},
    {"dodgerblue", "#1E90FF"},
    {"firebrick", "#B22222"},
    {"floralwhite", "#FFFAF0"},
    {"forestgreen", "#228B22"},
    {"fuchsia", "#FF00FF"},
    {"gainsboro", "#DCDCDC"},
    {"ghostwhite", "#F8F8FF"},
    {"gold", "#FFD700"},
    {"goldenrod", "#DAA520"},
    {"gray", "#808080"},
    {"green", "#008000"},
    {"greenyellow", "#ADFF2F"},
    {"honeydew", "#F0FFF0"},
    {"hotpink", "#FF69B4"},
    {"indianred", "#CD5C5C"},
    {"indigo", "#4B0082"},
    {"ivory", "#FFFFF0"},
    {"khaki", "#F0E68C"},
    {"lavender", "#E6E6FA"},
    {"lavenderblush", "#FFF0F5"},
    {"lawngreen", "#7CFC00"},
    {"lemonchiffon", "#FFFACD"},
    {"lightblue", "#ADD8E6"},
    {"lightcoral", "#F08080"},
    {"lightcyan", "#E0FFFF"},
    {"lightgoldenrodyellow", "#FAFAD2"},
    {"lightgreen", "#90EE90"},
    {"lightgrey", "#D3D3D3"},
    {"lightpink", "#FFB6C1"},
    {"lightsalmon", "#FFA07A"},
    {"lightseagreen", "#20B2AA"},
    {"lightskyblue", "#87CEFA"},
    {"lightslategray", "#778899"},
    {"lightsteelblue", "#B0C4DE"},
    {"lightyellow", "#FFFFE0"},
    {"lime", "#00FF00"},
    {"limegreen", "#32CD32"},
    {"linen", "#FAF0E6"},
    {"magenta", "#FF00FF"},
    {"maroon", "#800000"},
    {"mediumaquamarine", "#66CDAA"},
    {"mediumblue", "#0000CD"},
    {"mediumorchid", "#BA55D3"},
    {"mediumpurple", "#9370DB"},
    {"mediumseagreen", "#3CB371"},
    {"mediumslateblue", "#7B68EE"},
    {"mediumspringgreen", "#00FA9A"},
    {"mediumturquoise", "#48D1CC"},
    {"mediumvioletred", "#C71585"},
    {"midnightblue", "#191970"},
    {"mintcream", "#F5FFFA"},
    {"mistyrose", "#FFE4E1"},
    {"moccasin", "#FFE4B5"},
    {"navajowhite", "#FFDEAD"},
    {"navy", "#000080"},
    {"oldlace", "#FDF5E6"},
    {"olive", "#808000"},
    {"olivedrab", "#6B8E23"},
    {"orange", "#FFA500"},
    {"orangered", "#FF4500"},
    {"orchid", "#DA70D6"},
    {"palegoldenrod", "#EEE8AA"},
    {"palegreen", "#98FB98"},
    {"paleturquoise", "#AFEEEE"},
    {"palevioletred", "#DB7093"},
    {"papayawhip", "#FFEFD5"},
    {"peachpuff", "#FFDAB9"},
    {"peru", "#CD853F"},
    {"pink", "#FFC0CB"},
    {"plum", "#DDA0DD"},
    {"powderblue", "#B0E0E6"},
    {"purple", "#800080"},
    {"red", "#FF0000"},
    {"rosybrown", "#BC8F8F"},
    {"royalblue", "#4169E1"},
    {"saddlebrown", "#8B4513"},
    {"salmon", "#FA8072"},
    {"sandybrown", "#F4A460"},
    {"seagreen", "#2E8B57"},
    {"seashell", "#FFF5EE"},
    {"sienna", "#A0522D"},
    {"silver", "#C0C0C0"},
    {"skyblue", "#87CEEB"},
    {"slateblue", "#6A5ACD"},
    {"slategray", "#708090"},
    {"snow", "#FFFAFA"},
    {"springgreen", "#00FF7F"},
    {"steelblue", "#4682B4"},
    {"tan", "#D2B48C"},
    {"teal", "#008080"},
    {"thistle", "#D8BFD8"},
    {"tomato", "#FF6347"},
    {"turquoise", "#40E0D0"},
    {"violet", "#EE82EE"},
    {"wheat", "#F5DEB3"},
    {"white", "#FFFFFF"},
    {"whitesmoke", "#F5F5F5"},
    {"yellow", "#FFFF00"},
    {"yellowgreen", "#9ACD32"},
};

// The value of every hexadecimal digit, -1 for other characters: looked up,
// since the digits of a design's colours follow no pattern a branch could
// learn.
constexpr std::array<int8_t, 256> HexDigits = [] {
    std::array<int8_t, 256> digits{};
    // Filled first, so that a character not set below counts as no digit rather than as the digit
    // 0.
    digits.fill(-1);
    for (int i = 0; i < 10; ++i)
        digits['0' + i] = static_cast<int8_t>(i);
    // Both cases get the same value: 'b' and 'B' each hold 11.
    for (int i = 0; i < 6; ++i)
        digits['a' + i] = digits['A' + i] = static_cast<int8_t>(10 + i);
    return digits;
}();

// Where char is signed, a byte from 0x80 up is negative and would index before the table; the cast
// maps it to 128..255, where the entries are -1.
int hexDigit(char c) { return HexDigits[static_cast<unsigned char>(c)]; }

// The piece of up to two characters at the position read as hexadecimal up
// to its first other character; 0 when it has no digit or lies past the end.
int32_t hexPiece(const std::string& text, size_t position) {
    int32_t value = 0;
    // The end of the text is tested before a character is read, so a short text just yields fewer
    // digits: "#F" read from position 1 gives 15, not 240.
    for (size_t i = position; i < text.size() && i < position + 2; ++i) {
        int digit = hexDigit(text[i]);
        // Ends this piece only. HEXtoRGB reads the next one from its own fixed position, so "1G20"
        // gives 1 and then 32.
        if (digit < 0)
            break;
        // "A8" gives 10 after the first digit and 10 * 16 + 8 = 168 after the second.
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

clsColorLookup::clsColorLookup() {
    for (const NamedColor& color : NamedColors)
        AddColor(color.name, color.value);
}

void clsColorLookup::AddColor(const std::string& name, const std::string& value) {
    namesByText_.SetVariableEx(name, value);
    // A value already present keeps its entry and takes the new name: "#FF00FF" first leads to
    // fuchsia, then to magenta. Both names still lead to the value, so fuchsia turned into text
    // and back comes out as magenta.
    namesByValue_.SetVariableEx(value, name);
}

// Returns a reference to the member list, valid as long as this object lives. The list is built
// once and not renewed, which suffices because AddColor runs only in the constructor.
const std::vector<std::string>& clsColorLookup::ColorNames() {
    // VariableCount() is the last valid index, not the number of entries, hence the <= in the
    // loop.
    if (colorNamesCache_.empty())
        for (int32_t i = 0; i <= namesByText_.VariableCount(); ++i)
            colorNamesCache_.push_back(namesByText_.GetVariableByIndex(i));
    return colorNamesCache_;
}

// Compares texts, not colours: "FF0000" without its "#" finds no name, although HEXtoRGB reads it
// as red.
std::string clsColorLookup::HEXtoName(const std::string& HEXcolor) { return namesByValue_.GetVariableEx(HEXcolor); }

std::string clsColorLookup::NameToHEX(const std::string& name) { return namesByText_.GetVariableEx(name); }

int32_t clsColorLookup::NameToRGB(const std::string& name) { return HEXtoRGB(NameToHEX(name)); }

// Going through RGBtoHEX gives the exact spelling of the table and drops the highest byte, so
// 0x010000FF is still found as red.
std::string clsColorLookup::RGBtoName(int32_t RGB) { return HEXtoName(RGBtoHEX(RGB)); }

int32_t clsColorLookup::HEXtoRGB(const std::string& HEXcolor) {
    // The empty test comes first, so that no character is read from an empty text.
    const size_t start = !HEXcolor.empty() && HEXcolor[0] == '#' ? 1 : 0;
    // Red is the first pair in the text but the lowest byte of the number: "#FF8000" gives 255 +
    // 256 * 128 + 65536 * 0 = 33023. A piece is at most 255, so the sum stays within 0..16777215.
    return hexPiece(HEXcolor, start) + 256 * hexPiece(HEXcolor, start + 2) + 65536 * hexPiece(HEXcolor, start + 4);
}

std::string clsColorLookup::RGBtoHEX(int32_t Color) {
    // Exactly "#", six digits and the closing zero; each part is a single byte, so it never prints
    // more than two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RGBred(Color), RGBgreen(Color), RGBblue(Color));
    return text;
}

// The masks also make negative numbers work: -1 gives 255 for each of the three parts.
uint8_t clsColorLookup::RGBred(int32_t Color) { return static_cast<uint8_t>(Color & 0xFF); }
uint8_t clsColorLookup::RGBgreen(int32_t Color) { return static_cast<uint8_t>((Color >> 8) & 0xFF); }
uint8_t clsColorLookup::RGBblue(int32_t Color) { return static_cast<uint8_t>((Color >> 16) & 0xFF); }

namespace modMain {

// The local static is constructed by the first call, even when several threads arrive together, so
// code running during start-up can use it too.
clsColorLookup& SharedColorLookup() {
    static clsColorLookup shared;
    return shared;
}

} // namespace modMain
