#pragma once

#include "core/model/clsMemMan.h"

#include <cstdint>
#include <string>
#include <vector>

// The program's 139 colour names (the SVG colour keywords without aqua and
// the "grey" spellings other than lightgrey) and conversions between a name,
// its text "#RRGGBB" and a colour number (red in the lowest byte, then green,
// then blue; the highest byte is ignored).
class clsColorLookup {
public:
    clsColorLookup();

    // The names in ascending order; the same list on every call.
    const std::vector<std::string>& ColorNames();
    // The name whose value is the text ("#" and six hexadecimal digits,
    // any case, spaces around ignored); "" when none.
    std::string HEXtoName(const std::string& HEXcolor);
    // The value text "#RRGGBB" of the name (any case); "" when none.
    std::string NameToHEX(const std::string& name);
    // 0 (black) for an unknown name.
    int32_t NameToRGB(const std::string& name);
    std::string RGBtoName(int32_t RGB);
    // Reads two-character pieces after an optional "#" as hexadecimal up to
    // the first other character; a piece without digits counts 0.
    int32_t HEXtoRGB(const std::string& HEXcolor);
    std::string RGBtoHEX(int32_t Color);
    uint8_t RGBred(int32_t Color);
    uint8_t RGBgreen(int32_t Color);
    uint8_t RGBblue(int32_t Color);

private:
    void AddColor(const std::string& name, const std::string& value);

    clsMemMan namesByText_;  // name -> value text
    clsMemMan namesByValue_; // value text -> name
    std::vector<std::string> colorNamesCache_;
};

namespace modMain {

// The program's one colour table, made at its first use.
clsColorLookup& SharedColorLookup();

} // namespace modMain
