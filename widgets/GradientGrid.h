#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The gradient painter's grid of colour cells: Width() columns by Height()
// rows, each cell a colour number (red in the low byte, then green, then
// blue). Cell (x, y) is column x from the left and row y from the top, both
// from 0. The painter paints it one pixel per cell and lets the image server
// stretch it, so a two-colour gradient is a grid of two to four cells.
class GradientGrid {
public:
    static constexpr int16_t MaxSide = 256;

    GradientGrid(); // 2 x 1 cells, all black

    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    // Re-create the grid at the new size, keeping the other side, with every
    // cell 0. A side outside 1 to 256 raises Overflow (6) and changes nothing.
    void setWidth(int16_t width);
    void setHeight(int16_t height);

    // One cell; a cell outside the grid raises Subscript out of range (9).
    int32_t Color(int x, int y) const;
    void setColor(int x, int y, int32_t color);

    bool operator==(const GradientGrid&) const = default;

private:
    void recreate(int16_t width, int16_t height);
    size_t cellIndex(int x, int y) const;

    int16_t width_ = 0;
    int16_t height_ = 0;
    std::vector<int32_t> cells_; // column by column
};
