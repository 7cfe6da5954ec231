#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The main window's settings in the section "Global", read from their text.
inline constexpr const char* GlobalSection = "Global";

// "ColorScheme" (default "0"): the scheme number as a whole number (halves
// rounded to even); nothing when the text is no number or out of range. Any
// whole number is a scheme number: the bars keep their colours for one they
// do not know.
std::optional<int32_t> ColorSchemeSetting(const std::string& text);

// "ShowGrid" (default "True"): "True", "False" or a number (0 is False);
// nothing for any other text.
std::optional<bool> ShowGridSetting(const std::string& text);

// "GridSize" (default "3"): the index 0 to 3 of the mosaic's grid size, the
// number rounded to a whole number (halves to even). A text that is no
// number, or an index outside 0 to 3, gives the default 3: the cell size
// 2 to the power (index + 3) is only defined for those four.
int16_t GridSizeSetting(const std::string& text);

// The mosaic's grid cell in pixels for a grid-size index 0 to 3: 8, 16, 32
// or 64.
int32_t GridSizePixels(int16_t index);
