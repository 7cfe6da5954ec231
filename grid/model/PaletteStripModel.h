#pragma once

#include "grid/model/clsZbPaletteItem.h"

#include <QSize>
#include <cstdint>
#include <vector>

class QPainter;
class QRect;

// The cells of a palette strip: one per colour of the palette (a colour
// that comes twice gives one cell), in ascending order of the colours'
// texts "#RRGGBB", ten to a row. In the picture every cell is a square of
// CellSize pixels with a line of the back colour at its left and its top;
// the cells after the last colour of the last row are the back colour too.
class PaletteStripModel {
public:
    static constexpr int32_t CellsPerRow = 10;

    void Rebuild(const std::vector<clsZbPaletteItem>& palette);

    int32_t Count() const { return static_cast<int32_t>(colors_.size()); }
    // Count() - 1: -1 for an empty palette.
    int32_t LastIndex() const { return Count() - 1; }
    // Ten columns from ten colours on, else one per colour; as many rows as
    // it takes (none for an empty palette).
    int32_t Columns() const;
    int32_t Rows() const;
    int32_t ColorOf(int32_t index) const { return colors_.at(static_cast<size_t>(index)); }
    // The smallest colour number among the cells; white when there are none.
    int32_t SmallestColor() const;

    // The size of the picture of the cells.
    QSize PictureSize(int16_t cellSize) const;
    // The index of the cell under a point of the picture (pixels, rounded
    // half to even): -1 outside the picture (its edges count as inside), on
    // a line, or on a cell after the last colour. A cell size below 1 has
    // no cells.
    int32_t CellAt(double x, double y, int16_t cellSize) const;
    // Paints the part of the picture within the area.
    void Paint(QPainter& painter, const QRect& area, int16_t cellSize, int32_t backColor) const;

private:
    std::vector<int32_t> colors_;
};
