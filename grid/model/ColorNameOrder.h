#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The orders of the palette manager's list of colour names.
namespace colornameorder {

enum Order : int16_t { ByName = 0, ByRed = 1, ByGreen = 2, ByBlue = 3 };

// The sort key of a colour name: the name itself by name; otherwise the
// three components of its colour (red, green, blue by red; green, blue, red
// by green; blue, green, red by blue), each as 255 minus it in three digits,
// so the strongest first component comes first.
std::string ColorNameKey(const std::string& name, int16_t order);

// The colour table's names in ascending key order; of names with the same
// key only the last in name order is listed.
std::vector<std::string> FillColorNames(int16_t order);

} // namespace colornameorder
