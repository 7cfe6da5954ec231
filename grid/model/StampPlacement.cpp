/*
 * Moves a preview by mouse and arrow keys, and turns positions and font sizes into whole cells and
 * points. MouseDown stores the grab point, MouseMove adds the pointer's offset from it, and
 * MouseUp ends the drag. The free functions keep no state.
 */
#include "grid/model/StampPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t LeftKey = 37;
constexpr int16_t UpKey = 38;
constexpr int16_t RightKey = 39;
constexpr int16_t DownKey = 40;

// A position in the preview's twips as whole pixels: both rounded, then
// divided with truncation.
double pixelsOf(float twips, int twipsPerPixel) {
    const auto rounded = static_cast<int64_t>(std::nearbyint(static_cast<double>(twips)));
    return static_cast<double>(rounded / twipsPerPixel);
}

} // namespace

void StampPlacement::Reset() { *this = StampPlacement(); }

void StampPlacement::MouseDown(float X, float Y, int Tpx, int Tpy) {
    dragging_ = true;
    dragStartX_ = pixelsOf(X, Tpx);
    dragStartY_ = pixelsOf(Y, Tpy);
}

bool StampPlacement::MouseMove(float X, float Y, int Tpx, int Tpy) {
    if (!dragging_)
        return false;
    // The pointer is measured from the preview, which moves along, so dragStartX_ stays as it is:
    // grabbed at 5 and now at 8, the preview moves by 3 and the pointer reads 5 again.
    previewLeft_ += pixelsOf(X, Tpx) - dragStartX_;
    previewTop_ += pixelsOf(Y, Tpy) - dragStartY_;
    return true;
}

void StampPlacement::MouseUp() {
    dragging_ = false;
    dragStartX_ = 0;
    dragStartY_ = 0;
}

bool StampPlacement::KeyDown(int16_t KeyCode, int16_t Shift) {
    const double step = Shift != 0 ? 5 : 1;
    switch (KeyCode) {
    case UpKey: previewTop_ -= step; return true;
    case DownKey: previewTop_ += step; return true;
    case LeftKey: previewLeft_ -= step; return true;
    case RightKey: previewLeft_ += step; return true;
    default: return false;
    }
}

int32_t StampCell(double previewPosition, int16_t previewCellSize) {
    // The clamp keeps the conversion to an integer in range. With cell size 8, 17.5 rounds to 18
    // and gives cell 2.
    const auto pixel = static_cast<int64_t>(std::nearbyint(std::clamp(previewPosition, -1e9, 1e9)));
    return static_cast<int32_t>(pixel / previewCellSize);
}

int16_t StampSizeMax(int16_t gridWidth, int16_t gridHeight) {
    const double largest = 1.5 * std::max(gridWidth, gridHeight);
    return static_cast<int16_t>(std::max(std::nearbyint(largest), static_cast<double>(SmallestStampSize)));
}

int16_t StampSizeInRange(double points, int16_t smallest, int16_t largest) {
    // The inner max keeps the bounds in order, as std::clamp requires; a largest below smallest
    // gives smallest.
    return static_cast<int16_t>(std::clamp(std::nearbyint(points), static_cast<double>(smallest),
                                           static_cast<double>(std::max(smallest, largest))));
}
