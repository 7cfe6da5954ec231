/*
 * Checks the split pane's arithmetic on plain numbers, along one axis and without widgets.
 * PlaceBar turns a wanted position into the bar's place and its two limit flags, and PanesFor
 * turns such a place into the two spans beside the bar. The resize helpers are checked on their
 * own.
 */
#include "layout/SplitPaneLayout.h"

#include <gtest/gtest.h>

using namespace splitpane;

namespace {

// The minimum holds the bar between 500 and 3000 - 500 = 2500, and is dropped when it does not fit
// twice, as with 2910. The limits are 0 and 3000 - 90 = 2910; only they set a flag, and only while
// a bar exists.
TEST(SplitPaneLayout, TheBarIsHeldByTheMinimumAndTheLimits) {
    struct Case {
        const char* what;
        double position, extent, thickness, minimum;
        bool barExists;
        BarPlace place;
    };
    const Case cases[] = {
        {"free", 1000, 3000, 90, 500, true, {1000, false, false}},
        {"minimum before", 100, 3000, 90, 500, true, {500, false, false}},
        {"minimum after", 2800, 3000, 90, 500, true, {2500, false, false}},
        {"no room for the minimum: only the limits", 2950, 3000, 90, 2910, true, {2910, false, true}},
        {"no room for the minimum, before the start", -10, 3000, 90, 2910, true, {0, true, false}},
        {"a minimum of 0 still holds the start", -40, 3000, 90, 0, true, {0, true, false}},
        {"at the start", 0, 3000, 90, 0, true, {0, true, false}},
        {"beyond the end", 2990, 3000, 90, 0, true, {2910, false, true}},
        {"a half rounds to even", 1234.5, 3000, 90, 0, true, {1234, false, false}},
        {"a half rounds to even, upwards", 1235.5, 3000, 90, 0, true, {1236, false, false}},
        {"no bar: no limits, no flags", 2990, 3000, 90, 3000, false, {2990, false, false}},
        {"no bar: the minimum alone", 2990, 3000, 90, 500, false, {2500, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceBar(c.position, c.extent, c.thickness, c.minimum, c.barExists), c.place) << c.what;
}

TEST(SplitPaneLayout, PanesFillTheSpaceOnEitherSideOfTheBar) {
    EXPECT_EQ(PanesFor({1000, false, false}, 3000, 90), (PaneSpans{{0, 1000}, {1090, 1910}}));
    EXPECT_EQ(PanesFor({0, true, false}, 3000, 90), (PaneSpans{{0, 0}, {90, 2910}}));
    // At the end the second pane is 0 long and lies at the far edge.
    EXPECT_EQ(PanesFor({2910, false, true}, 3000, 90), (PaneSpans{{0, 2910}, {3000, 0}}));
    // Without a bar the position may lie beyond the control: nothing is
    // ever negative.
    EXPECT_EQ(PanesFor({5000, false, false}, 3000, 90), (PaneSpans{{0, 5000}, {5090, 0}}));
    // The second pane starts at -50 + 90 = 40 and takes the remaining 2960.
    EXPECT_EQ(PanesFor({-50, false, false}, 3000, 90), (PaneSpans{{0, 0}, {40, 2960}}));
}

// The arguments are position, old extent and new extent: 500 / 2000 * 4000 = 1000. An old extent
// of 0 gives no proportion, so the position stays. A resize lays out only above 100.
TEST(SplitPaneLayout, ResizeKeepsTheProportionAboveTheSmallestSize) {
    EXPECT_DOUBLE_EQ(ProportionalPosition(500, 2000, 4000), 1000);
    EXPECT_DOUBLE_EQ(ProportionalPosition(1000, 4000, 3000), 750);
    EXPECT_DOUBLE_EQ(ProportionalPosition(500, 0, 4000), 500);
    EXPECT_FALSE(ResizeLaysOut(100));
    EXPECT_FALSE(ResizeLaysOut(80));
    EXPECT_TRUE(ResizeLaysOut(101));
}

} // namespace
