/*
 * Lists the shared colour table's names in a chosen order by giving each name a text key and
 * letting a keyed store sort them. ColorNameKey() builds the key, and FillColorNames() reads the
 * names back by index.
 */
#include "grid/model/ColorNameOrder.h"

#include "core/model/clsColorLookup.h"

#include <cstdio>

namespace colornameorder {

std::string ColorNameKey(const std::string& name, int16_t order) {
    if (order == ByName)
        return name;
    clsColorLookup& colors = modMain::SharedColorLookup();
    const int32_t color = colors.NameToRGB(name);
    const int red = colors.RGBred(color), green = colors.RGBgreen(color), blue = colors.RGBblue(color);
    // Blue first is also the fallback for an order value outside the enumeration.
    int first = blue, second = green, third = red;
    if (order == ByRed) {
        first = red;
        second = green;
        third = blue;
    } else if (order == ByGreen) {
        first = green;
        second = blue;
        third = red;
    }
    char key[10];
    // Zero padding makes text order agree with number order: pure red by red gives "000255255".
    // Nine digits and the terminator fill the ten bytes exactly.
    std::snprintf(key, sizeof key, "%03d%03d%03d", 255 - first, 255 - second, 255 - third);
    return key;
}

std::vector<std::string> FillColorNames(int16_t order) {
    clsMemMan nameOrder; // sort key -> name; a later name replaces an earlier one of its key
    for (const std::string& name : modMain::SharedColorLookup().ColorNames())
        nameOrder.SetVariableEx(ColorNameKey(name, order), name);
    std::vector<std::string> names;
    for (int32_t i = 0; i <= nameOrder.VariableCount(); ++i)
        names.push_back(nameOrder.GetValueByIndex(i));
    return names;
}

} // namespace colornameorder
