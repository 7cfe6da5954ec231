/*
 * Converts between pixels of the placement grid and whole cells, where one cell shows one picture
 * pixel. The overhang test decides both which crop buttons are enabled and whether a crop is
 * planned, so the two agree for the same box and grid. A crop plan is first worked out from the
 * box and then clamped to the picture's real size. The functions keep no state.
 */
#include "artwork/model/ImportPlacement.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

// The nearest whole number, halves to the even one.
int nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

std::string PlacementCaption(const std::string& name, int16_t GridWidth, int16_t GridHeight) {
    return name + " (" + std::to_string(GridWidth) + "x" + std::to_string(GridHeight) + ")";
}

int32_t ClampFitSide(int32_t side) { return std::clamp(side, FitSideMin, FitSideMax); }

int32_t SnapToCell(int32_t position, int32_t cell) {
    if (cell <= 0)
        return position;
    // Integer division drops the remainder toward zero: with a cell of 10, position 37 becomes 30
    // and -25 becomes -20.
    return cell * (position / cell);
}

bool HangsOver(PictureSide side, const PlacedBox& box, int gridWidthPixels, int gridHeightPixels) {
    switch (side) {
    case PictureSide::Top: return box.top < 0;
    // A box that ends exactly on the edge does not hang over, since the comparison is strict.
    case PictureSide::Right: return box.left + box.width > gridWidthPixels;
    case PictureSide::Bottom: return box.top + box.height > gridHeightPixels;
    case PictureSide::Left: return box.left < 0;
    }
    return false;
}

std::array<bool, 4> CropButtonStates(const PlacedBox& box, int gridWidthPixels, int gridHeightPixels) {
    std::array<bool, 4> states{};
    for (int side = 0; side < 4; ++side)
        states[static_cast<size_t>(side)] =
            HangsOver(static_cast<PictureSide>(side), box, gridWidthPixels, gridHeightPixels);
    return states;
}

std::optional<CropPlan> PlanCrop(PictureSide side, const PlacedBox& box, int cell, int16_t GridWidth,
                                 int16_t GridHeight, int pictureWidth, int pictureHeight, int gridWidthPixels,
                                 int gridHeightPixels) {
    // Cropping a side that lies on the grid would copy from outside the
    // picture.
    if (cell <= 0 || pictureWidth <= 0 || pictureHeight <= 0 ||
        !HangsOver(side, box, gridWidthPixels, gridHeightPixels))
        return std::nullopt;
    // Held as a double so that the divisions below keep their fractions for nearest to round.
    const double cells = cell;
    CropPlan plan{0, 0, nearest(box.width / cells), nearest(box.height / cells), box.left, box.top};
    switch (side) {
    case PictureSide::Top:
        // With a cell of 10, a top of -30 and a box height of 100, the offset is 3 rows, the
        // height drops from 10 to 7, and the box moves to top 0.
        plan.yOffset = nearest(-box.top / cells);
        plan.height -= plan.yOffset;
        plan.top = 0;
        break;
    // The width kept runs from the box's left to the grid's edge: 20 cells with a left of 150 and
    // a cell of 10 leave 5.
    case PictureSide::Right: plan.width = nearest(GridWidth - box.left / cells); break;
    case PictureSide::Bottom: plan.height = nearest(GridHeight - box.top / cells); break;
    case PictureSide::Left:
        plan.xOffset = nearest(-box.left / cells);
        plan.width -= plan.xOffset;
        plan.left = 0;
        break;
    }
    // A picture wholly beyond the edge keeps its nearest row or column.
    plan.xOffset = std::clamp(plan.xOffset, 0, pictureWidth - 1);
    plan.yOffset = std::clamp(plan.yOffset, 0, pictureHeight - 1);
    // The offsets must be clamped first, as they set the room left for the size. A 10-row picture
    // with an offset of 20 gets offset 9 and height 1.
    plan.width = std::clamp(plan.width, 1, pictureWidth - plan.xOffset);
    plan.height = std::clamp(plan.height, 1, pictureHeight - plan.yOffset);
    return plan;
}

int32_t ResizedSide(int boxSide, int16_t percent, int cell) {
    if (cell <= 0)
        return 0;
    // A box side of 300 at 150 percent with a cell of 10 gives 45 cells.
    return nearest(boxSide * (percent * 0.01) / cell);
}

int16_t SizeSliderMaxAfterResize(int32_t fittedWidth, int32_t fittedHeight) {
    return fittedWidth >= FitSideMax || fittedHeight >= FitSideMax ? 100 : 200;
}

} // namespace artwork
