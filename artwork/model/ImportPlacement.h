#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The arithmetic of placing an imported picture on the design grid: the
// picture is shown at the grid's scale, one picture pixel to a cell of
// `cell` pixels, in a box on a placement grid of cell x GridWidth + 1 by
// cell x GridHeight + 1 pixels. Positions and sizes here are pixels of the
// placement grid unless they say cells.
namespace artwork {

// The sides of the picture, numbered as the crop buttons are.
enum class PictureSide : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Where the picture's box stands on the placement grid.
struct PlacedBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The frame's caption: the name, then "(WxH)" in cells.
std::string PlacementCaption(const std::string& name, int16_t GridWidth, int16_t GridHeight);

// A side of the box a picture is fitted into: 10 to 800 pixels.
inline constexpr int32_t FitSideMin = 10;
inline constexpr int32_t FitSideMax = 800;
int32_t ClampFitSide(int32_t side);

// A position after a drag: a whole number of cells, truncated toward zero
// (so a picture dragged above or left of the grid snaps toward it). A cell
// of no size leaves the position as it is.
int32_t SnapToCell(int32_t position, int32_t cell);

// Whether the box hangs over that edge of a placement grid of the size in
// pixels; the crop buttons are enabled by it.
bool HangsOver(PictureSide side, const PlacedBox& box, int gridWidthPixels, int gridHeightPixels);
std::array<bool, 4> CropButtonStates(const PlacedBox& box, int gridWidthPixels, int gridHeightPixels);

// What a crop copies from the working picture (offsets and size in its
// pixels) and where the result goes on the placement grid.
struct CropPlan {
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;

    bool operator==(const CropPlan&) const = default;
};

// The crop of one side of a picture of pictureWidth x pictureHeight pixels
// shown in the box: the rows or columns that hang over the grid's edge go.
// No plan when the picture does not hang over that side; the part copied
// always lies inside the picture and keeps at least one pixel each way.
std::optional<CropPlan> PlanCrop(PictureSide side, const PlacedBox& box, int cell, int16_t GridWidth,
                                 int16_t GridHeight, int pictureWidth, int pictureHeight, int gridWidthPixels,
                                 int gridHeightPixels);

// One side of the box a resize fits the loaded picture into: the box's side
// scaled by percent, in cells, the nearest whole number.
int32_t ResizedSide(int boxSide, int16_t percent, int cell);

// The size slider's maximum after a resize gave a picture of that size: a
// picture that reaches the fitting limit cannot grow further.
int16_t SizeSliderMaxAfterResize(int32_t fittedWidth, int32_t fittedHeight);

} // namespace artwork
