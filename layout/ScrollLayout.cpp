/*
 * Works out one layout pass of a scrolling panel, and the bar value that brings a control into
 * view, from plain numbers, without touching a widget or keeping state between calls. A pass has a
 * fixed order: bar values become a whole-pixel movement, the moved contents are measured, the
 * measure decides which bars show, and only then are places and ranges set. The caller has to hand
 * the returned applied movement back at the next pass, since a movement is the difference from it.
 */
#include "layout/ScrollLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace layout {

namespace {

constexpr double MarginPixels = 6;
constexpr double BarGapPixels = 8;

// A computed setting as a bar's whole number (half to even), or nothing when
// it does not fit.
std::optional<int32_t> toWhole(double value) {
    const double whole = std::nearbyint(value);
    // Written as a negated test so that NaN, which fails both comparisons, is refused too;
    // converting such a value to int32_t would be undefined.
    if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

double toWholePixels(double twips, double twipsPerPixel) {
    return std::nearbyint(twips / twipsPerPixel) * twipsPerPixel;
}

bool inBarRange(int32_t value, int32_t maximum) {
    return value >= std::min(0, maximum) && value <= std::max(0, maximum);
}

// Steps 10 and 12 of a pass: range, value kept in proportion, steps.
void fitRange(const ScrollBarState& bar, double reach, ScrollBarSettings& settings) {
    int32_t maximum = bar.maximum;
    if (const auto fitted = toWhole(reach)) {
        settings.maximum = *fitted;
        maximum = *fitted;
    }
    // A range of 0 has no proportion to keep and would divide by zero. Otherwise a value of 300 in
    // 1000 becomes 150 when the maximum drops to 500.
    if (bar.maximum != 0) {
        const auto value = toWhole(static_cast<double>(bar.value) * maximum / bar.maximum);
        if (value && inBarRange(*value, maximum))
            settings.value = *value;
    }
    if (const auto step = toWhole(0.05 * maximum); step && *step >= 1)
        settings.smallChange = *step;
    if (const auto step = toWhole(0.2 * maximum); step && *step >= 1)
        settings.largeChange = *step;
}

} // namespace

ScrollLayoutResult LayoutContents(const ScrollLayoutInput& in) {
    ScrollLayoutResult out;
    const ScrollBarState& vBar = in.verticalBar;
    const ScrollBarState& hBar = in.horizontalBar;

    out.appliedX = in.appliedX;
    out.appliedY = in.appliedY;
    if (in.horizontal) {
        // Value 100 at 15 twips per pixel gives -6.67, so -7 pixels or -105 twips; with -60
        // already applied, dx is -45.
        out.appliedX = toWholePixels(-static_cast<double>(hBar.value), in.twipsPerPixelX);
        out.dx = out.appliedX - in.appliedX;
    }
    if (in.vertical) {
        out.appliedY = toWholePixels(-static_cast<double>(vBar.value), in.twipsPerPixelY);
        out.dy = out.appliedY - in.appliedY;
    }

    double left = 0, top = 0, right = 0, bottom = 0;
    for (const ContentBox& box : in.contents) {
        left = std::min(left, box.left + out.dx);
        top = std::min(top, box.top + out.dy);
        right = std::max(right, box.right + out.dx);
        bottom = std::max(bottom, box.bottom + out.dy);
    }
    right += MarginPixels * in.twipsPerPixelX;
    bottom += MarginPixels * in.twipsPerPixelY;

    bool hVisible = false;
    if (vBar.visible) {
        hVisible = (in.innerWidth - vBar.thickness) < right || left < 0;
        // Added after the test above, so it lengthens the horizontal range without deciding
        // whether that bar shows: a reach of 2800 becomes 2800 + 285 + 120 = 3205, and with left
        // at 0 an inner width of 3000 leaves a maximum of 205.
        right += vBar.thickness + BarGapPixels * in.twipsPerPixelX;
    } else {
        hVisible = left < 0 || right > in.innerWidth;
    }
    bool vVisible = false;
    if (hVisible) {
        vVisible = (in.innerHeight - hBar.thickness) < bottom || top < 0;
        bottom += hBar.thickness + BarGapPixels * in.twipsPerPixelY;
    } else {
        vVisible = top < 0 || bottom > in.innerHeight;
    }

    out.cornerVisible = hVisible && vVisible;
    if (out.cornerVisible) {
        out.cornerLeft = in.innerLeft + in.innerWidth - in.cornerWidth;
        out.cornerTop = in.innerTop + in.innerHeight - in.cornerHeight;
    }

    ScrollBarSettings& v = out.verticalBar;
    v.visible = vVisible;
    v.left = in.innerLeft + in.innerWidth - vBar.thickness;
    v.top = in.innerTop;
    v.length = in.innerHeight - (out.cornerVisible ? hBar.thickness : 0);
    if (vVisible)
        fitRange(vBar, bottom - top - in.innerHeight, v);

    ScrollBarSettings& h = out.horizontalBar;
    h.visible = hVisible;
    h.left = in.innerLeft;
    h.top = in.innerTop + in.innerHeight - hBar.thickness;
    h.length = in.innerWidth - (out.cornerVisible ? vBar.thickness : 0);
    if (hVisible)
        fitRange(hBar, right - left - in.innerWidth, h);
    return out;
}

std::optional<int32_t> ScrollIntoViewValue(const ScrollBarState& bar, double position, double length,
                                           double visibleLength, double twipsPerPixel) {
    if (!bar.visible || (position >= 0 && position + length <= visibleLength))
        return std::nullopt;
    // The position already includes the scrolling, so the present value is added back: value 300,
    // position 4000 and a 90-twip margin ask for 4210.
    const double wanted = bar.value + position - MarginPixels * twipsPerPixel;
    // With a maximum below 0 the upper bound is 0; std::clamp needs its bounds in ascending order.
    const double clamped = std::clamp(wanted, static_cast<double>(std::min(0, bar.maximum)),
                                      static_cast<double>(std::max(0, bar.maximum)));
    return static_cast<int32_t>(std::nearbyint(clamped));
}

} // namespace layout
