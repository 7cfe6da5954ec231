/*
 * Works out where a key press puts a tile, and which slider value its size gives, without touching
 * the tile. TileKeyDown takes its step from the grid or from the modifier keys, and moved applies
 * it to one coordinate. The result is then compared with the old place, so a press that changes
 * nothing asks for nothing.
 */
#include "mosaic/model/TileMoves.h"

#include "core/model/Variant.h"
#include "platform/gui/Screen.h"

#include <algorithm>
#include <cmath>

namespace mosaic {

namespace {

constexpr int16_t DeleteKey = 46;
constexpr int16_t LeftKey = 37;
constexpr int16_t UpKey = 38;
constexpr int16_t RightKey = 39;
constexpr int16_t DownKey = 40;

constexpr int SmallMovePixels = 1;
constexpr int LargeMovePixels = 5;

// Relies on the four arrow codes being consecutive, 37 to 40.
bool isArrow(int16_t key) { return key >= LeftKey && key <= DownKey; }

// The place moved by the arrow key, by horizontal and vertical amounts.
TilePlace moved(TilePlace place, int16_t key, double across, double down) {
    switch (key) {
    case UpKey: place.top -= down; break;
    case DownKey: place.top += down; break;
    case LeftKey: place.left -= across; break;
    case RightKey: place.left += across; break;
    default: break;
    }
    return place;
}

} // namespace

int32_t GridStepTwips(int16_t gridSize) {
    return static_cast<int32_t>(std::nearbyint(double(gridSize) * platform::gui::twipsPerPixelX()));
}

double SnapToGrid(double position, int32_t step) {
    if (step < 1)
        return position;
    const double whole = std::nearbyint(position);
    // The remainder comes from the rounded position but is taken off the unrounded one, so a
    // fraction survives: 250.4 with step 240 gives 240.4.
    return position - std::fmod(whole, double(step));
}

TileKeyOutcome TileKeyDown(int16_t KeyCode, int16_t Shift, bool showGrid, int16_t gridSize, TilePlace place) {
    if (KeyCode == DeleteKey)
        return {TileKeyOutcome::Action::Delete, place};
    TilePlace next = place;
    if (showGrid) {
        const int32_t step = GridStepTwips(gridSize);
        // A key that is no arrow comes back from moved unchanged, yet a tile off the grid is still
        // snapped below and so gives a Move.
        next = moved(place, KeyCode, step, step);
        next.top = SnapToGrid(next.top, step);
        next.left = SnapToGrid(next.left, step);
    } else if (isArrow(KeyCode)) {
        const int pixels = Shift != 0 ? LargeMovePixels : SmallMovePixels;
        next =
            moved(place, KeyCode, pixels * platform::gui::twipsPerPixelX(), pixels * platform::gui::twipsPerPixelY());
    }
    if (next == place)
        return {};
    return {TileKeyOutcome::Action::Move, next};
}

int16_t SliderSizeOf(const std::string& size, int16_t min, int16_t max) {
    double value = 0;
    if (!core::parseNumber(size, value) || std::isnan(value))
        value = 0;
    // Clamped while still a double, so the cast cannot overflow: -40000 within 16 to 512 gives
    // 512.
    return static_cast<int16_t>(std::clamp(std::nearbyint(std::fabs(value)), double(min), double(max)));
}

} // namespace mosaic
