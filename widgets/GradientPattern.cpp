/*
 * Turns pattern text into grid colours and back. Reading cuts the text into lines and each line
 * into key and value, gathers these in a clsMemMan, and then asks for sizes and rows by key, so
 * the lines may come in any order. The sizes must be set before the cells, because the cell loops
 * run over the grid's own width and height. The built-in patterns are pattern text too and take
 * the same path as the user's text, while the random pattern fills the grid directly.
 */
#include "widgets/GradientPattern.h"

#include "core/model/Variant.h"
#include "core/model/clsColorLookup.h"
#include "core/model/clsMemMan.h"
#include "platform/RunTimeError.h"

#include <string_view>
#include <vector>

using core::parseNumber;
using core::roundToInteger;

namespace {

// The fixed patterns always use these two colours, whatever the gradient's.
constexpr const char* CheckerPatternText = "width=4\r\nheight=4\r\n"
                                           "Row1=#dadaff,#7777bb,#dadaff,#7777bb\r\n"
                                           "Row2=#7777bb,#dadaff,#7777bb,#dadaff\r\n"
                                           "Row3=#dadaff,#7777bb,#dadaff,#7777bb\r\n"
                                           "Row4=#7777bb,#dadaff,#7777bb,#dadaff";
constexpr const char* StripePatternText = "width=16\r\nheight=1\r\n"
                                          "Row1=#dadaff,#7777bb,#dadaff,#7777bb,#dadaff,#7777bb,#dadaff,#7777bb,"
                                          "#dadaff,#7777bb,#dadaff,#7777bb,#dadaff,#7777bb,#dadaff,#7777bb";
constexpr const char* SpotPatternText = "width=3\r\nheight=3\r\n"
                                        "Row1=#7777bb,#7777bb,#7777bb\r\n"
                                        "Row2=#7777bb,#7777bb,#dadaff\r\n"
                                        "Row3=#7777bb,#7777bb,#7777bb";

// Splits at every separator; an empty text gives no items at all.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> items;
    if (text.empty())
        return items;
    // Neighbouring separators give an empty item and a separator at the end gives a last empty
    // one: "a,,b," split at "," becomes "a", "", "b" and "".
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + separator.size())
        items.push_back(text.substr(start, found - start));
    items.push_back(text.substr(start));
    return items;
}

// A pattern side as written in the text; raises when it is no whole number
// that fits, and the grid raises Overflow outside 1 to 256.
int16_t patternSide(const std::string& text) {
    double value = 0;
    if (!parseNumber(text, value))
        throw RunTimeError(ErrorNumber::TypeMismatch);
    return roundToInteger(value);
}

int32_t cellColor(const std::string& cell, clsColorLookup& colors) {
    // The name table is asked first; a cell it gives no hex text for is read as a hex colour
    // itself.
    return colors.NameToHEX(cell).empty() ? colors.HEXtoRGB(cell) : colors.NameToRGB(cell);
}

} // namespace

void ParsePatternText(GradientGrid& grid, const std::string& Text, clsColorLookup& colors) {
    clsMemMan values;
    for (const std::string& line : split(Text, "\r\n")) {
        const std::vector<std::string> parts = split(line, "=");
        if (parts.size() == 2)
            values.SetVariableEx(parts[0], parts[1]);
    }
    // The catch covers the two sizes alone, so an error raised while a cell is read goes on to the
    // caller.
    try {
        grid.setWidth(patternSide(values.GetVariableEx("width")));
        grid.setHeight(patternSide(values.GetVariableEx("height")));
    } catch (const RunTimeError&) {
        return;
    }
    for (int y = 0; y < grid.Height(); ++y) {
        // Row keys count from 1 and grid rows from 0, so grid row 0 comes from "Row1".
        const std::vector<std::string> cells = split(values.GetVariableEx("Row" + std::to_string(y + 1)), ",");
        for (int x = 0; x < grid.Width(); ++x) {
            // A short row stops the whole reading, not just this row: with width 4 and three cells
            // in "Row2", those three are set and the rows after it keep their colours. Cells past
            // the width are not looked at.
            if (static_cast<size_t>(x) >= cells.size())
                return;
            grid.setColor(x, y, cellColor(cells[static_cast<size_t>(x)], colors));
        }
    }
}

std::string WritePatternText(const GradientGrid& grid, clsColorLookup& colors) {
    std::string text = "Width=" + std::to_string(grid.Width()) + "\r\nHeight=" + std::to_string(grid.Height());
    for (int y = 0; y < grid.Height(); ++y) {
        text += "\r\nRow" + std::to_string(y + 1) + "=";
        for (int x = 0; x < grid.Width(); ++x) {
            const std::string hex = colors.RGBtoHEX(grid.Color(x, y));
            const std::string name = colors.HEXtoName(hex);
            if (x > 0)
                text += ',';
            text += name.empty() ? hex : name;
        }
    }
    return text;
}

bool BuildPatternGrid(GradientGrid& grid, int32_t fillPattern, const std::string& UserPattern,
                      RandomColorSource& random, clsColorLookup& colors) {
    // True says only that the number is in the table; a user text that ends early in
    // ParsePatternText gives true as well.
    switch (fillPattern) {
    case CheckerPattern: ParsePatternText(grid, CheckerPatternText, colors); return true;
    case StripePattern: ParsePatternText(grid, StripePatternText, colors); return true;
    case SpotPattern: ParsePatternText(grid, SpotPatternText, colors); return true;
    case RandomPattern: FillRandomColors(grid, random); return true;
    case UserPatternFill: ParsePatternText(grid, UserPattern, colors); return true;
    default: return false;
    }
}
