#pragma once

#include "grid/model/clsZbPaletteItem.h"

#include <string>
#include <vector>

// Where a palette strip reads the program's current palette: the colour
// dialog component implements it, tests fake it.
class PaletteSource {
public:
    // One entry per palette row, in row order; a new list on every call.
    virtual std::vector<clsZbPaletteItem> CurrentPalette() = 0;
    virtual std::string CurrentPaletteName() = 0;

protected:
    ~PaletteSource() = default;
};
