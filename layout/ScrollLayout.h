#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The scroll panel's layout pass as a pure function of what the panel holds
// and how its bars stand. All lengths are in twips in the panel's
// coordinates; the panel (ZbscrollPanel) reads its widgets into a
// ScrollLayoutInput and applies the ScrollLayoutResult.
namespace layout {

// One scroll bar as a pass finds it. A bar's value is how far the contents
// are scrolled on its axis; its range runs from 0 to maximum (down to a
// maximum below 0, which the pass sets when contents lie before the origin
// but would fit).
struct ScrollBarState {
    bool visible = false;
    int32_t value = 0;
    int32_t maximum = 0;
    double thickness = 285; // the vertical bar's width, the horizontal bar's height
};

// The edges of one control that the pass measures, before this pass moves
// it. A line gives the box of its two end points.
struct ContentBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct ScrollLayoutInput {
    // Axes on which the scroll movement not yet applied is applied now.
    bool vertical = true;
    bool horizontal = true;
    // The panel's inner area.
    double innerLeft = 0;
    double innerTop = 0;
    double innerWidth = 0;
    double innerHeight = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    ScrollBarState verticalBar;
    ScrollBarState horizontalBar;
    double cornerWidth = 285;
    double cornerHeight = 285;
    // How far earlier passes have moved the contents.
    double appliedX = 0;
    double appliedY = 0;
    std::vector<ContentBox> contents; // every control measured (hidden ones too)
};

// What a pass sets on a bar. An empty setting stays as it was: a hidden bar
// keeps its range and value, and a value that does not fit a bar's 32-bit
// whole numbers, or a step below 1, is not set.
struct ScrollBarSettings {
    bool visible = false;
    double left = 0;
    double top = 0;
    double length = 0; // the vertical bar's height, the horizontal bar's width
    std::optional<int32_t> maximum;
    std::optional<int32_t> value;
    std::optional<int32_t> smallChange;
    std::optional<int32_t> largeChange;
};

struct ScrollLayoutResult {
    // Every content control moves by this much; the contents move in whole
    // pixels, so scrolling back to 0 puts every control exactly back.
    double dx = 0;
    double dy = 0;
    // The movement applied so far, for the next pass.
    double appliedX = 0;
    double appliedY = 0;
    ScrollBarSettings verticalBar;
    ScrollBarSettings horizontalBar;
    bool cornerVisible = false;
    double cornerLeft = 0;
    double cornerTop = 0;
};

// One layout pass:
// - on each axis whose flag is on, the contents move by the difference
//   between minus the bar's value (to whole pixels) and the movement applied
//   so far; an axis whose flag is off keeps its applied movement, so its
//   contents catch up at the next pass for that axis;
// - the contents are measured after the move, from a box that always holds
//   the origin, plus a 6-pixel margin on the right and at the bottom;
// - the horizontal bar shows when the contents reach past the inner width
//   (less the vertical bar's width when that bar showed before this pass)
//   or lie left of the origin; the vertical bar likewise with the
//   horizontal bar's new visibility; a shown bar's thickness and 8 pixels
//   more are added to the other axis's reach;
// - the corner box shows when both bars show, in the bottom-right corner;
//   the bars end before it;
// - a shown bar's maximum becomes the contents' reach beyond the inner
//   area, its value keeps its proportion of the range, and its small and
//   large steps become 5 % and 20 % of the maximum.
ScrollLayoutResult LayoutContents(const ScrollLayoutInput& input);

// The value that brings a control's leading edge (position, in the panel's
// coordinates on the bar's axis) 6 pixels inside the panel's edge, or nothing
// when the bar is hidden or the control already shows whole within
// visibleLength. The value is clamped to the bar's range.
std::optional<int32_t> ScrollIntoViewValue(const ScrollBarState& bar, double position, double length,
                                           double visibleLength, double twipsPerPixel);

} // namespace layout
