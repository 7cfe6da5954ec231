#pragma once

#include "grid/model/PadDirection.h"

#include <QImage>

// The steps the symmetry and roll dialogs apply to a design held one pixel
// per cell in a 32-bit image (cell (x, y): column x from the left, row y
// from the top), in place.

// Mirrors one half of the design onto the other: "Top" the lower half onto
// the upper, "Bottom" the upper onto the lower, "Right" the left half onto
// the right, "Left" the right onto the left; the middle row or column of an
// odd size maps onto itself. The diagonals mirror across the main diagonal
// ("TopRight" the triangle below it onto the one above, "BottomLeft" the
// other way) or the anti-diagonal ("BottomRight" the upper-left triangle
// onto the lower-right, "TopLeft" the other way); they need a square design
// and change nothing on any other.
void mirror(QImage& design, PadDirection direction);

// Shifts the whole design cyclically by one cell towards the side ("Top"
// moves every row up, the top row coming back at the bottom) or towards the
// corner (the vertical shift, then the horizontal one).
void roll(QImage& design, PadDirection direction);
