#pragma once

#include <cstdint>
#include <vector>

// The filled ellipse that the round tool draws between two corner cells: its
// centre is the middle cell of the dragged span (halves rounded to even) and
// its semi-axes are half the column span and half the row span, so it fills
// the dragged box whichever way the drag goes. A span of one column or row
// gives a straight line of cells; a single cell gives that cell.
struct RoundShape {
    int32_t centreColumn;
    int32_t centreRow;
    double semiAxisX;
    double semiAxisY;

    static RoundShape between(int32_t startColumn, int32_t startRow, int32_t endColumn, int32_t endRow);

    // One row of cells of the shape, from column first to column last.
    struct Span {
        int32_t row;
        int32_t first;
        int32_t last;
    };
    // The cells whose centres lie inside the ellipse or on its edge, row by
    // row from the top.
    std::vector<Span> spans() const;
};
