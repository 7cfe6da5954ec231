/*
 * Stores the colour cells in one vector, column after column. Each size change goes through
 * recreate() and each cell access through cellIndex(), which hold the range checks.
 */
#include "widgets/GradientGrid.h"

#include "platform/RunTimeError.h"

// Sets both sides at once, since a single setter would pass on the other side's initial 0 and
// throw.
GradientGrid::GradientGrid() { recreate(2, 1); }

void GradientGrid::setWidth(int16_t width) { recreate(width, height_); }

void GradientGrid::setHeight(int16_t height) { recreate(width_, height); }

void GradientGrid::recreate(int16_t width, int16_t height) {
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide)
        throw RunTimeError(ErrorNumber::Overflow);
    width_ = width;
    height_ = height;
    // Clears the cells even when the size stays the same.
    cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

size_t GradientGrid::cellIndex(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
    // In a grid 2 wide and 2 high, cell (1, 0) is at index 2.
    return static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y);
}

int32_t GradientGrid::Color(int x, int y) const { return cells_[cellIndex(x, y)]; }

void GradientGrid::setColor(int x, int y, int32_t color) { cells_[cellIndex(x, y)] = color; }
