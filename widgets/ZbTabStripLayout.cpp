/*
 * Computes tab positions from left to right with a running x, without touching any widget.
 */
#include "widgets/ZbTabStripLayout.h"

namespace widgets {

std::vector<TabPlace> PlaceTabs(int last, int selected, double tabWidth, double tabHeight, int twipsPerPixelX,
                                int twipsPerPixelY) {
    std::vector<TabPlace> places;
    double x = 4.0 * twipsPerPixelX;
    for (int i = 0; i <= last; ++i) {
        const bool front = i == selected;
        const double widening = front ? 2.0 * twipsPerPixelX : 0;
        places.push_back({x - widening, 4.0 * twipsPerPixelY, tabWidth + 2 * widening, tabHeight, front});
        // Advances by the unwidened width, so a front tab shifts no neighbour: with 1200 and 15
        // twips per pixel, tabs start at 60, 1290 and 2520, and tab 1 in front spans 1260 to 2520.
        x += tabWidth + 2.0 * twipsPerPixelX;
    }
    return places;
}

} // namespace widgets
