/*
 * Changes a design in place, either by copying one half over the other or by moving all cells
 * round the edges. mirror() handles the straight directions first and the diagonals after a check
 * for a square; roll() turns a direction into one or two calls of shift().
 */
#include "grid/model/DesignSteps.h"

namespace {

// Every cell of the design from the cell (dx, dy) further on in a copy
// taken before, wrapping round at the edges.
void shift(QImage& design, int dx, int dy) {
    const int width = design.width();
    const int height = design.height();
    // Reading from the design itself would pick up cells already overwritten in this pass, so the
    // old state is kept apart.
    const QImage snapshot = design.copy();
    // Adding the size before the remainder keeps the index from going negative: with width 5 and
    // dx = -1, column 0 reads (0 - 1 + 5) % 5 = 4.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            design.setPixel(x, y, snapshot.pixel((x + dx + width) % width, (y + dy + height) % height));
}

} // namespace

void mirror(QImage& design, PadDirection direction) {
    const int width = design.width();
    const int height = design.height();
    // Source and target cells meet only on the axis, whose cells map onto
    // themselves, so the order of the visits does not matter.
    switch (direction) {
    case PadDirection::Top:
        // Height 5 starts at row 4 - 2 = 2, the middle row; height 4 starts at 3 - 1 = 2, the
        // first row of the lower half.
        for (int y = (height - 1) - (height - 1) / 2; y <= height - 1; ++y)
            for (int x = 0; x < width; ++x)
                design.setPixel(x, height - 1 - y, design.pixel(x, y));
        return;
    case PadDirection::Bottom:
        for (int y = 0; y <= (height - 1) / 2; ++y)
            for (int x = 0; x < width; ++x)
                design.setPixel(x, height - 1 - y, design.pixel(x, y));
        return;
    case PadDirection::Right:
        for (int x = 0; x <= (width - 1) / 2; ++x)
            for (int y = 0; y < height; ++y)
                design.setPixel(width - 1 - x, y, design.pixel(x, y));
        return;
    case PadDirection::Left:
        // Starts past the middle column: width 5 copies columns 3 and 4 onto 1 and 0 and leaves
        // column 2 alone.
        for (int x = (width - 1) / 2 + 1; x <= width - 1; ++x)
            for (int y = 0; y < height; ++y)
                design.setPixel(width - 1 - x, y, design.pixel(x, y));
        return;
    default: break;
    }
    // Swapping x and y is only valid when both have the same range; otherwise the design stays
    // unchanged.
    if (width != height)
        return;
    const int n = width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            switch (direction) {
            case PadDirection::TopRight:
                if (x >= y)
                    design.setPixel(x, y, design.pixel(y, x));
                break;
            case PadDirection::BottomLeft:
                if (x >= y)
                    design.setPixel(y, x, design.pixel(x, y));
                break;
            case PadDirection::BottomRight:
                // Takes the upper-left triangle with the anti-diagonal: for n = 4, cell (1, 0)
                // goes to (3, 2), while (3, 0) maps onto itself.
                if (x + y <= n - 1)
                    design.setPixel(n - 1 - y, n - 1 - x, design.pixel(x, y));
                break;
            case PadDirection::TopLeft:
                if (x + y <= n - 1)
                    design.setPixel(x, y, design.pixel(n - 1 - y, n - 1 - x));
                break;
            default: return;
            }
        }
}

void roll(QImage& design, PadDirection direction) {
    if (design.isNull())
        return;
    // A corner matches in this switch and the next, so it makes two shifts. An offset of +1 reads
    // the row below, which moves the picture up.
    switch (direction) {
    case PadDirection::TopLeft:
    case PadDirection::Top:
    case PadDirection::TopRight: shift(design, 0, 1); break;
    case PadDirection::BottomLeft:
    case PadDirection::Bottom:
    case PadDirection::BottomRight: shift(design, 0, -1); break;
    default: break;
    }
    switch (direction) {
    case PadDirection::TopLeft:
    case PadDirection::Left:
    case PadDirection::BottomLeft: shift(design, 1, 0); break;
    case PadDirection::TopRight:
    case PadDirection::Right:
    case PadDirection::BottomRight: shift(design, -1, 0); break;
    default: break;
    }
}
