/*
 * Checks the arithmetic of the scroll panel's layout without any widgets. Each test fills an input
 * with the inner size, the state of both bars and the content boxes, runs LayoutContents, and
 * compares the bars, the corner and the distance to move the contents. A pass keeps no state of
 * its own: the caller feeds the bar values and the applied offset of one result into the next
 * input, as the tests with several passes do. ScrollIntoViewValue is checked separately, on a
 * single bar.
 */
#include "layout/ScrollLayout.h"

#include <gtest/gtest.h>

using namespace layout;

namespace {

// A panel of 200 by 200 pixels (3000 twips) at 15 twips per pixel, with
// bars and corner box 285 twips thick. Margin: 6 pixels = 90 twips; gap
// beside a shown bar: 8 pixels = 120 twips.
ScrollLayoutInput panel(std::vector<ContentBox> contents) {
    // Thickness and scale are left to the input's own defaults, on which the 285 and the 15 in the
    // expected numbers rest.
    ScrollLayoutInput input;
    input.innerWidth = 3000;
    input.innerHeight = 3000;
    input.verticalBar.maximum = 32767;
    input.horizontalBar.maximum = 32767;
    input.contents = std::move(contents);
    return input;
}

// One row of the visibility table. The box is given as left, top, right, bottom, not as a size;
// the last two flags are the bars expected after the pass.
struct BarCase {
    const char* what;
    bool verticalShownBefore;
    ContentBox box;
    bool vertical;
    bool horizontal;
};

// GoogleTest finds this by its name and prints the words of the case when one fails.
void PrintTo(const BarCase& c, std::ostream* out) { *out << c.what; }

class BarVisibility : public testing::TestWithParam<BarCase> {};

// A far edge plus the 90 margin may just equal 3000: 2910 fits and 2911 does not. The horizontal
// axis uses the vertical bar as it showed before the pass: 2700 + 90 + 285 = 3075 needs a bar,
// 2700 + 90 does not. The vertical axis uses the horizontal bar as this pass decides it, so the
// two axes cannot be swapped without changing results.
TEST_P(BarVisibility, FollowsTheContentsAndTheOtherBar) {
    const BarCase& c = GetParam();
    ScrollLayoutInput input = panel({c.box});
    input.verticalBar.visible = c.verticalShownBefore;
    const ScrollLayoutResult result = LayoutContents(input);
    EXPECT_EQ(result.verticalBar.visible, c.vertical);
    EXPECT_EQ(result.horizontalBar.visible, c.horizontal);
    EXPECT_EQ(result.cornerVisible, c.vertical && c.horizontal);
}

// Test names may not hold spaces, so the cases are numbered and their words are left to PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarVisibility,
    testing::Values(
        BarCase{"nothing inside", false, {0, 0, 0, 0}, false, false},
        BarCase{"bottom exactly 6 pixels above the inner bottom", false, {0, 0, 1000, 2910}, false, false},
        BarCase{"one twip lower", false, {0, 0, 1000, 2911}, true, false},
        BarCase{"right exactly 6 pixels left of the inner right", false, {0, 0, 2910, 1000}, false, false},
        BarCase{"one twip further right", false, {0, 0, 2911, 1000}, false, true},
        BarCase{"a negative top although everything fits", false, {0, -15, 1000, 1000}, true, false},
        BarCase{"a negative left although everything fits", false, {-15, 0, 1000, 1000}, false, true},
        BarCase{"reaching under a shown vertical bar", true, {0, 0, 2700, 1000}, false, true},
        BarCase{"the same width with the vertical bar hidden before", false, {0, 0, 2700, 1000}, false, false},
        BarCase{"the horizontal bar takes room from the vertical axis", false, {0, 0, 3500, 2700}, true, true},
        BarCase{"the same height with no horizontal bar", false, {0, 0, 2000, 2700}, false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each bar stops where the other begins, at 3000 - 285 = 2715, so that the corner square is
// covered once.
TEST(ScrollLayout, BothBarsLeaveTheCornerToTheCornerBox) {
    const ScrollLayoutResult result = LayoutContents(panel({{0, 0, 6000, 6000}}));
    ASSERT_TRUE(result.cornerVisible);
    EXPECT_DOUBLE_EQ(result.cornerLeft, 2715);
    EXPECT_DOUBLE_EQ(result.cornerTop, 2715);
    EXPECT_DOUBLE_EQ(result.verticalBar.left, 2715);
    EXPECT_DOUBLE_EQ(result.verticalBar.top, 0);
    EXPECT_DOUBLE_EQ(result.verticalBar.length, 2715);
    EXPECT_DOUBLE_EQ(result.horizontalBar.left, 0);
    EXPECT_DOUBLE_EQ(result.horizontalBar.top, 2715);
    EXPECT_DOUBLE_EQ(result.horizontalBar.length, 2715);
}

// The steps are a twentieth and a fifth of the maximum: 1090 / 20 = 54.5 and 1090 / 5 = 218.
TEST(ScrollLayout, MaximumReachesTheFarEdgeWithMarginAndSteps) {
    // Vertical only: 4000 + 90 margin - 3000.
    ScrollLayoutResult result = LayoutContents(panel({{0, 0, 1000, 4000}}));
    EXPECT_EQ(result.verticalBar.maximum, 1090);
    EXPECT_EQ(result.verticalBar.smallChange, 54); // 54.5 to even
    EXPECT_EQ(result.verticalBar.largeChange, 218);
    EXPECT_FALSE(result.horizontalBar.maximum); // a hidden bar keeps its settings

    // Both bars: the other bar's thickness and 8 pixels more; the horizontal
    // reach counts the vertical bar as it showed before the pass.
    ScrollLayoutInput input = panel({{0, 0, 6000, 6000}});
    // The vertical bar was hidden before this pass, so the horizontal maximum is 3090 while the
    // vertical one, which already counts the horizontal bar, is 3495.
    result = LayoutContents(input);
    EXPECT_EQ(result.verticalBar.maximum, 6000 + 90 + 285 + 120 - 3000);
    EXPECT_EQ(result.horizontalBar.maximum, 6000 + 90 - 3000);
    input.verticalBar.visible = true;
    input.horizontalBar.visible = true;
    result = LayoutContents(input);
    EXPECT_EQ(result.horizontalBar.maximum, 6000 + 90 + 285 + 120 - 3000);
}

// The negative top alone shows the bar, though the contents span only 2300 twips. The maximum
// becomes 2090 + 300 - 3000 = -610, so callers must not take it to be zero or more.
TEST(ScrollLayout, ContentsBeforeTheOriginGiveARangeBelowZero) {
    const ScrollLayoutResult result = LayoutContents(panel({{0, -300, 1000, 2000}}));
    ASSERT_TRUE(result.verticalBar.visible);
    EXPECT_EQ(result.verticalBar.maximum, 2090 + 300 - 3000);
    EXPECT_FALSE(result.verticalBar.smallChange); // steps below 1 are not set
    EXPECT_FALSE(result.verticalBar.largeChange);
}

// The maximum of 997090 is far above the 32767 the bar began with, and a fifth of it is 199418.
// Neither may be cut to 16 bits.
TEST(ScrollLayout, RangesBeyondSixteenBitsAreSet) {
    const ScrollLayoutResult result = LayoutContents(panel({{0, 0, 1000, 1'000'000}}));
    EXPECT_EQ(result.verticalBar.maximum, 1'000'090 - 3000);
    EXPECT_EQ(result.verticalBar.largeChange, 199'418);
}

TEST(ScrollLayout, ContentsMoveByTheScrolledDistanceInWholePixels) {
    ScrollLayoutInput input = panel({{0, 0, 1000, 6000}});
    input.verticalBar = {true, 300, 3090, 285};
    ScrollLayoutResult result = LayoutContents(input);
    EXPECT_DOUBLE_EQ(result.dy, -300);
    EXPECT_DOUBLE_EQ(result.appliedY, -300);
    EXPECT_DOUBLE_EQ(result.dx, 0);

    // 22 twips is not a whole pixel: the contents move by one pixel.
    input.verticalBar.value = 322;
    // The offset fed back is what the last pass really moved. From it, -322 is 22 twips further,
    // which rounds to one pixel of 15; the result records -315, not -322.
    input.appliedY = -300;
    result = LayoutContents(input);
    EXPECT_DOUBLE_EQ(result.dy, -15);
    EXPECT_DOUBLE_EQ(result.appliedY, -315);

    // Back to 0 moves them exactly home.
    input.verticalBar.value = 0;
    input.appliedY = -315;
    EXPECT_DOUBLE_EQ(LayoutContents(input).dy, 315);
}

// The maximum grows from 4110 + 90 - 3000 = 1200 to 7620 + 90 + 600 - 3000 = 5310, and the thumb
// goes from 600 to 2655, half of each.
TEST(ScrollLayout, ThumbKeepsItsProportionWhenTheContentsDouble) {
    // Contents 0..4110 scrolled by 600 (maximum 1200, thumb in the middle),
    // then grown to twice their height.
    ScrollLayoutInput input = panel({{0, -600, 1000, 8220 - 600}});
    input.verticalBar = {true, 600, 1200, 285};
    input.appliedY = -600;
    const ScrollLayoutResult grown = LayoutContents(input);
    ASSERT_TRUE(grown.verticalBar.maximum && grown.verticalBar.value);
    EXPECT_EQ(*grown.verticalBar.maximum, 7620 + 90 + 600 - 3000);
    EXPECT_EQ(*grown.verticalBar.value * 2, *grown.verticalBar.maximum);
    EXPECT_DOUBLE_EQ(grown.dy, 0); // the contents follow at the next vertical pass

    // A horizontal pass in between does not count them as moved.
    input.verticalBar.value = *grown.verticalBar.value;
    input.verticalBar.maximum = *grown.verticalBar.maximum;
    // With the vertical axis left out, the applied offset must stay at -600. If it took on the new
    // thumb value here, the next vertical pass would find nothing left to move.
    input.vertical = false;
    const ScrollLayoutResult horizontalOnly = LayoutContents(input);
    EXPECT_DOUBLE_EQ(horizontalOnly.dy, 0);
    EXPECT_DOUBLE_EQ(horizontalOnly.appliedY, -600);

    input.vertical = true;
    // The vertical pass now makes up the whole difference: -2655 + 600 = -2055 twips, which is 137
    // whole pixels.
    const ScrollLayoutResult caughtUp = LayoutContents(input);
    EXPECT_DOUBLE_EQ(caughtUp.dy, -(*grown.verticalBar.value) + 600);
}

// The item's place is measured in the view as it is scrolled now, so the bar's value is added: 600
// - 300 - 90 = 210. Results outside the range are held at 0 or the maximum. No value comes back
// when the item already shows whole or the bar is hidden.
TEST(ScrollLayout, ScrollIntoViewBringsTheEdgeSixPixelsInsideAndClamps) {
    const ScrollBarState bar{true, 0, 5000, 285};
    EXPECT_FALSE(ScrollIntoViewValue(bar, 500, 300, 3000, 15)); // shows whole
    EXPECT_EQ(ScrollIntoViewValue(bar, 2800, 300, 3000, 15), 2800 - 90);
    EXPECT_EQ(ScrollIntoViewValue(bar, 9000, 300, 3000, 15), 5000); // clamped to the range
    EXPECT_EQ(ScrollIntoViewValue({true, 600, 1000, 285}, -300, 100, 3000, 15), 600 - 300 - 90);
    EXPECT_EQ(ScrollIntoViewValue({true, 50, 1000, 285}, -3000, 100, 3000, 15), 0);
    EXPECT_FALSE(ScrollIntoViewValue({false, 0, 1000, 285}, 9000, 300, 3000, 15));
}

} // namespace
