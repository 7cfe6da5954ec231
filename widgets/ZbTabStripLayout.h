#pragma once

#include <vector>

namespace widgets {

// Where the tab strip puts a tab, in twips.
struct TabPlace {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool front = false;
};

// The places of tabs 0 to last: 4 pixels in from the strip's left and top,
// back tabs tabWidth wide and 2 pixels apart; the tab of the selected index
// is the front tab, 2 pixels wider on each side so that it covers the gaps
// beside it. A selected index that names no tab leaves every tab at the back.
std::vector<TabPlace> PlaceTabs(int last, int selected, double tabWidth, double tabHeight, int twipsPerPixelX,
                                int twipsPerPixelY);

} // namespace widgets
