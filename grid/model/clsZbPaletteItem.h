#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One entry of the current palette as the palette manager hands it out:
// its colour and its caption. Only the palette manager makes them.
class clsZbPaletteItem {
public:
    clsZbPaletteItem(int32_t color, std::string colorName) : color_(color), colorName_(std::move(colorName)) {}

    int32_t Color() const { return color_; }
    const std::string& ColorName() const { return colorName_; }

private:
    int32_t color_;
    std::string colorName_;
};
