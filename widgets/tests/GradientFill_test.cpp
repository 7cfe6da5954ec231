/*
 * Checks the small colour grid behind gradient fills: its size limits and cell access, the
 * averaging of two colours, the grids built for the eight directions, and random fills. Cells are
 * addressed as column, then row, both from 0, and rows() lists them row by row for comparison.
 * Several tests first put the grid into a recognisable state, so that an unwanted change or a
 * missing one becomes visible.
 */
#include "widgets/GradientFill.h"

#include "testsupport/RunTimeErrors.h"
#include "widgets/tests/GradientTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using gradienttest::End;
using gradienttest::rows;
using gradienttest::Start;

namespace {

constexpr int32_t Mean = 0xDDA8A8; // "#A8A8DD": 168.5 goes to 168

TEST(GradientGrid, NewGridIsTwoByOneBlack) {
    GradientGrid grid;
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 1);
    EXPECT_EQ(rows(grid), (std::vector<int32_t>{0, 0}));
}

TEST(GradientGrid, ResizingKeepsTheOtherSideAndClearsEveryCell) {
    GradientGrid grid;
    // A coloured cell, so that the resize has something to clear.
    grid.setColor(1, 0, 0x123456);
    grid.setHeight(3);
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 3);
    EXPECT_EQ(rows(grid), std::vector<int32_t>(6, 0));
    // 256 is the largest side allowed; the next test refuses 257.
    grid.setWidth(256);
    EXPECT_EQ(grid.Width(), 256);
}

TEST(GradientGrid, SidesOutsideOneTo256OverflowAndChangeNothing) {
    GradientGrid grid;
    // A refused size must not clear the cells either, which this colour shows at the end.
    grid.setColor(0, 0, 0x0000FF);
    for (int16_t side : {0, 257, -1}) {
        EXPECT_EQ(testsupport::errorNumberOf([&] { grid.setWidth(side); }), 6) << side;
        EXPECT_EQ(testsupport::errorNumberOf([&] { grid.setHeight(side); }), 6) << side;
    }
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 1);
    EXPECT_EQ(grid.Color(0, 0), 0x0000FF);
}

TEST(GradientGrid, CellsOutsideTheGridAreSubscriptErrors) {
    GradientGrid grid;
    // In the new 2 by 1 grid the last column is 1 and the last row 0, so column 2 and row 1 are
    // the first ones outside.
    EXPECT_EQ(testsupport::errorNumberOf([&] { grid.setColor(2, 0, 1); }), 9);
    EXPECT_EQ(testsupport::errorNumberOf([&] { grid.Color(0, 1); }), 9);
    EXPECT_EQ(testsupport::errorNumberOf([&] { grid.Color(-1, 0); }), 9);
}

TEST(AverageColors, RoundsEachChannelHalfToEven) {
    EXPECT_EQ(AverageColors(Start, End), Mean);
    // 169.5 goes up to 170, 0.5 down to 0, 255 stays.
    EXPECT_EQ(AverageColors(0xFF00A9, 0xFF01AA), 0xFF00AA);
    EXPECT_EQ(AverageColors(0xFFFFFF, 0xFFFFFF), 0xFFFFFF);
}

// One direction with the size and cells it must produce.
struct DirectionCase {
    int32_t direction;
    int16_t width;
    int16_t height;
    std::vector<int32_t> cells; // row by row
};

class GradientDirections : public testing::TestWithParam<DirectionCase> {};

TEST_P(GradientDirections, BuildTheGridOfTheSideOrCorner) {
    const DirectionCase& c = GetParam();
    GradientGrid grid;
    // No expected grid is 4 wide, so the builder has to set the size itself.
    grid.setWidth(4);
    ASSERT_TRUE(BuildGradientGrid(grid, Start, End, c.direction));
    EXPECT_EQ(grid.Width(), c.width);
    EXPECT_EQ(grid.Height(), c.height);
    EXPECT_EQ(rows(grid), c.cells);
}

// A corner direction gives 2 by 2 cells: Start in the named corner, End in the opposite one and
// their average in the other two. A side direction needs just two cells, Start at the named side.
INSTANTIATE_TEST_SUITE_P(AllEight, GradientDirections,
                         testing::Values(DirectionCase{FromTopLeft, 2, 2, {Start, Mean, Mean, End}},
                                         DirectionCase{FromTop, 1, 2, {Start, End}},
                                         DirectionCase{FromTopRight, 2, 2, {Mean, Start, End, Mean}},
                                         DirectionCase{FromRight, 2, 1, {End, Start}},
                                         DirectionCase{FromBottomRight, 2, 2, {End, Mean, Mean, Start}},
                                         DirectionCase{FromBottom, 1, 2, {End, Start}},
                                         DirectionCase{FromBottomLeft, 2, 2, {Mean, End, Start, Mean}},
                                         DirectionCase{FromLeft, 2, 1, {Start, End}}));

TEST(GradientDirections, OtherDirectionsLeaveTheGridAsItWas) {
    GradientGrid grid;
    grid.setWidth(4);
    // Width 4 and a green cell make a reset or a partial rebuild visible in the comparison.
    grid.setColor(3, 0, 0x00FF00);
    const GradientGrid before = grid;
    for (int32_t direction : {8, -1, 1000}) {
        EXPECT_FALSE(BuildGradientGrid(grid, Start, End, direction));
        EXPECT_EQ(grid, before);
    }
}

TEST(FillRandomColors, KeepsTheSizeAndNeverRepeatsAFill) {
    GradientGrid grid;
    grid.setWidth(4);
    grid.setHeight(4);
    RandomColorSource random;
    FillRandomColors(grid, random);
    const GradientGrid first = grid;
    // The same source goes on from the first fill; one that started over would repeat the colours
    // and fail the check below.
    FillRandomColors(grid, random);
    EXPECT_EQ(grid.Width(), 4);
    EXPECT_EQ(grid.Height(), 4);
    EXPECT_NE(grid, first);
    // Nothing may be set above the low 24 bits, which hold the three channels.
    for (int32_t cell : rows(grid))
        EXPECT_EQ(cell & ~0xFFFFFF, 0);
}

// The upper bound is exclusive: scaled by 256, a draw of exactly 1.0 would give 256, one more than
// a channel holds. ASSERT ends the test at the first bad draw instead of reporting thousands.
TEST(FillRandomColors, DrawsStayBelowOne) {
    RandomColorSource random;
    for (int i = 0; i < 10000; ++i) {
        const double draw = random.Next();
        ASSERT_GE(draw, 0.0);
        ASSERT_LT(draw, 1.0);
    }
}

} // namespace
