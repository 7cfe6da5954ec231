/*
 * Computes stacked row tops: height 360 at 15 twips per pixel puts rows 1 and 2 at 435 and 870.
 */
#include "widgets/ddMenuLayout.h"

namespace widgets {

std::vector<double> RowTops(int rows, double firstRowTop, double rowHeight, int twipsPerPixelY) {
    std::vector<double> tops;
    for (int k = 0; k < rows; ++k)
        tops.push_back(k == 0 ? firstRowTop : k * (rowHeight + 5.0 * twipsPerPixelY));
    return tops;
}

} // namespace widgets
