#pragma once

#include <vector>

namespace widgets {

// The tops of a drop-down panel's rows, in twips. Row 0 keeps its own place;
// row k (k >= 1) lies at k x (row height + 5 pixels), the running top
// starting at 0 rather than at row 0's top, so the gap between rows 0 and 1
// is 2 pixels smaller than the others (the hosts need only a readable stack).
std::vector<double> RowTops(int rows, double firstRowTop, double rowHeight, int twipsPerPixelY);

} // namespace widgets
