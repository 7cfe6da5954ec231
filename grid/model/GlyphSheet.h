#pragma once

#include <optional>

// The sheet of the symbols dialog that shows every character of a symbol
// font: the codes 33 to 255 in code order, four to a row, each in a cell of
// ColumnWidth by RowHeight (twips), the rows beginning Top below the sheet's
// top edge. The 56 rows (the last holds codes 253 to 255) are followed by
// half an empty row.
struct GlyphSheet {
    static constexpr int FirstCode = 33;
    static constexpr int LastCode = 255;
    static constexpr int Columns = 4;
    static constexpr int Count = LastCode - FirstCode + 1;

    double ColumnWidth = 0;
    double RowHeight = 0;
    // Room above the first row for glyphs that rise above their line.
    double Top = 0;
    // The sheet's inner size in twips.
    double ScaleWidth = 0;
    double ScaleHeight = 0;

    // The sheet's height for rows of that height: 56.5 rows.
    static double HeightFor(double rowHeight);

    // The top-left corner of a code's cell.
    double CellLeft(int code) const;
    double CellTop(int code) const;

    // The code of the glyph at the point (twips on the sheet): the column is
    // round(x) \ round(ColumnWidth), the row round(y - Top) \ round(RowHeight)
    // (halves to even, truncating division), the room above the first row
    // being the first row's. Nothing for a point left of or above the
    // sheet, at or beyond its right or bottom edge, beside the
    // three glyphs of the last row or in the half row under it, and on a
    // sheet with no rows drawn yet (a row height that rounds to 0).
    std::optional<int> GlyphAt(double x, double y) const;
};
