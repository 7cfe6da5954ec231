#pragma once

#include "widgets/GradientFill.h"
#include "widgets/GradientGrid.h"

#include <cstdint>
#include <string>

class clsColorLookup;

// The gradient painter's patterns and the pattern text in which it reads and
// writes its grid: CR LF separated lines "Width=W", "Height=H", then
// "Row1=" to "RowH=", each row's cells joined by ","; a cell is a colour name
// of the colour table or "#RRGGBB".

// The patterns of fill method 2.
enum FillPattern : int32_t {
    CheckerPattern = 0, // 4 x 4 checkerboard of "#dadaff" and "#7777bb"
    StripePattern = 1,  // 16 x 1 stripes, "#dadaff" first
    SpotPattern = 2,    // 3 x 3 of "#7777bb", one "#dadaff" spot at (2, 1)
    RandomPattern = 3,  // random colours on the grid's present size
    UserPatternFill = 4 // the user's pattern text
};

// Reads pattern text into the grid. Keys are trimmed and match without
// regard to case; a later line replaces an earlier one; lines without
// exactly one "=" are ignored. The first failure ends the reading silently
// and keeps what was set so far: a missing or unusable width or height (a
// failed height leaves the grid re-created at the new width, all cells 0),
// a missing row or a row with fewer cells than the width.
void ParsePatternText(GradientGrid& grid, const std::string& Text, clsColorLookup& colors);

// The grid as pattern text; a cell is written by its colour name where the
// table has one, else as "#RRGGBB". No final line break.
std::string WritePatternText(const GradientGrid& grid, clsColorLookup& colors);

// Builds the grid of a fill pattern; a pattern outside the table leaves the
// grid as it was and gives false.
bool BuildPatternGrid(GradientGrid& grid, int32_t fillPattern, const std::string& UserPattern,
                      RandomColorSource& random, clsColorLookup& colors);
