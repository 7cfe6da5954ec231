/*
 * Turns a palette into a strip of distinct colour cells and translates between cell indexes and
 * pixels. Rebuild fills colors_, the one state, and the counts, the picture size, hit testing and
 * painting are all worked out from it. CellAt and Paint share one layout, index = row *
 * CellsPerRow + column. The cell size is not stored, so both need the same one to agree.
 */
#include "grid/model/PaletteStripModel.h"

#include "core/model/KeyRadixSort.h"
#include "platform/gui/ColorValue.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

// The order of the colours' texts "#RRGGBB": red, then green, then blue;
// the highest byte does not show in the text.
int32_t textOrder(int32_t color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

} // namespace

void PaletteStripModel::Rebuild(const std::vector<clsZbPaletteItem>& palette) {
    // Sorted by radix, in time linear in their number, and stably: the cells
    // of one text stay in the palette's order.
    struct Cell {
        uint64_t eightBytes; // the text order
        int32_t color;
    };
    std::vector<Cell> cells;
    cells.reserve(palette.size());
    for (const clsZbPaletteItem& item : palette)
        cells.push_back({static_cast<uint64_t>(textOrder(item.Color())), item.Color()});
    storekey::sortByEightBytes(cells);
    colors_.clear();
    colors_.reserve(cells.size());
    // Colours 0x010000FF and 0x000000FF share the text order 0xFF0000 and end up as neighbours;
    // the later one in the palette stays.
    for (size_t i = 0; i < cells.size(); ++i) {
        // Of one text the last colour given stays.
        if (i + 1 < cells.size() && cells[i + 1].eightBytes == cells[i].eightBytes)
            continue;
        colors_.push_back(cells[i].color);
    }
}

int32_t PaletteStripModel::Columns() const { return std::min(Count(), CellsPerRow); }

int32_t PaletteStripModel::Rows() const { return (Count() + CellsPerRow - 1) / CellsPerRow; }

int32_t PaletteStripModel::SmallestColor() const {
    // This compares raw colour numbers, whose high byte is blue, so the result need not be the
    // first cell, which is lowest by red.
    return colors_.empty() ? 0xFFFFFF : *std::min_element(colors_.begin(), colors_.end());
}

QSize PaletteStripModel::PictureSize(int16_t cellSize) const { return {cellSize * Columns(), cellSize * Rows()}; }

int32_t PaletteStripModel::CellAt(double x, double y, int16_t cellSize) const {
    // The negated comparisons refuse NaN as well as negative points.
    if (cellSize < 1 || !(x >= 0) || !(y >= 0))
        return -1;
    const QSize size = PictureSize(cellSize);
    if (x > size.width() || y > size.height())
        return -1;
    const auto column = static_cast<int32_t>(std::nearbyint(x));
    const auto row = static_cast<int32_t>(std::nearbyint(y));
    // Remainder 0 also covers the right and bottom edges, which pass the bounds test. With cell
    // size 10, x = 10.5 rounds to 10 and misses; x = 11 gives column 1.
    if (column % cellSize == 0 || row % cellSize == 0)
        return -1;
    const int32_t index = row / cellSize * CellsPerRow + column / cellSize;
    return index > LastIndex() ? -1 : index;
}

void PaletteStripModel::Paint(QPainter& painter, const QRect& area, int16_t cellSize, int32_t backColor) const {
    const QRect picture = area.intersected(QRect(QPoint(0, 0), PictureSize(cellSize)));
    if (cellSize < 1 || picture.isEmpty())
        return;
    painter.fillRect(picture, platform::gui::toQColor(backColor));
    const int32_t firstRow = picture.top() / cellSize, lastRow = picture.bottom() / cellSize;
    const int32_t firstColumn = picture.left() / cellSize, lastColumn = picture.right() / cellSize;
    for (int32_t row = firstRow; row <= lastRow; ++row)
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const int32_t index = row * CellsPerRow + column;
            // Indexes grow along the row, so the rest of it is empty too and keeps the back
            // colour.
            if (index > LastIndex())
                break;
            painter.fillRect(column * cellSize + 1, row * cellSize + 1, cellSize - 1, cellSize - 1,
                             platform::gui::toQColor(ColorOf(index)));
        }
}
