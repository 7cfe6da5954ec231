/*
 * Lays out character codes in a grid, row by row from FirstCode, and finds the code under a point.
 * CellLeft() and CellTop() go from code to position; GlyphAt() goes the other way, in whole units.
 */
#include "grid/model/GlyphSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

double GlyphSheet::HeightFor(double rowHeight) { return (static_cast<double>(Count - 1) / Columns + 1) * rowHeight; }

double GlyphSheet::CellLeft(int code) const { return ((code - FirstCode) % Columns) * ColumnWidth; }

double GlyphSheet::CellTop(int code) const { return Top + ((code - FirstCode) / Columns) * RowHeight; }

std::optional<int> GlyphSheet::GlyphAt(double x, double y) const {
    if (x < 0 || y < 0 || x >= ScaleWidth || y >= ScaleHeight)
        return std::nullopt;
    const auto columnWidth = static_cast<int64_t>(std::nearbyint(ColumnWidth));
    const auto rowHeight = static_cast<int64_t>(std::nearbyint(RowHeight));
    // A size below half a unit rounds to 0 and would divide by zero below.
    if (columnWidth <= 0 || rowHeight <= 0)
        return std::nullopt;
    const int64_t column = static_cast<int64_t>(std::nearbyint(x)) / columnWidth;
    // The room above the first row shows the tops of its glyphs.
    const int64_t row = static_cast<int64_t>(std::nearbyint(std::max(y - Top, 0.0))) / rowHeight;
    const int64_t index = row * Columns + column;
    // Without the column test, a point right of the last column would count as a glyph of the next
    // row.
    if (column >= Columns || index >= Count)
        return std::nullopt;
    return FirstCode + static_cast<int>(index);
}
