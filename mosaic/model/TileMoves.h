#pragma once

#include <QPoint>
#include <cstdint>
#include <string>

// What the mosaic page's mouse, keys and size slider do to a tile's place
// and size, as plain arithmetic. Places are tile positions on the canvas in
// twips; the grid step is the canvas's dot-grid step in twips.
namespace mosaic {

// The grid step in twips for a step of gridSize pixels: the pixels times the
// horizontal twips per pixel, to the nearest whole number (the same step for
// both directions).
int32_t GridStepTwips(int16_t gridSize);

// The position snapped down to the grid: less the remainder of its nearest
// whole number by the step, which has the sign of the position, so the
// position goes towards zero (step 240: 250 and 479 give 240, -100 gives 0).
// A step below 1 snaps nothing.
double SnapToGrid(double position, int32_t step);

// A tile's top-left corner in twips.
struct TilePlace {
    double left = 0;
    double top = 0;
    bool operator==(const TilePlace&) const = default;
};

// What a key pressed on a tile asks for.
struct TileKeyOutcome {
    enum class Action { Nothing, Delete, Move };
    Action action = Action::Nothing;
    TilePlace place; // for Move: the tile's new place
};

// The key (KeyCode, Shift as the platform numbers them) on a tile at place.
// With the grid shown, Delete deletes, the arrows move by one grid step and
// every other key moves nothing, and then the place is snapped to the grid
// (top, then left), whatever the modifiers. Without the grid, Delete deletes
// and the arrows move 1 pixel, 5 with any modifier key; other keys do
// nothing. Move is asked for only when the place changes.
TileKeyOutcome TileKeyDown(int16_t KeyCode, int16_t Shift, bool showGrid, int16_t gridSize, TilePlace place);

// The size slider's value for a tile's Size value: the number without its
// sign, to the nearest whole number, held within min to max (a Size that is
// no number counts as 0). A document can bring any Size; the slider takes
// only its range.
int16_t SliderSizeOf(const std::string& size, int16_t min, int16_t max);

} // namespace mosaic
