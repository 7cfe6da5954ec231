/*
 * Checks the text form of a gradient pattern and the grids built for the pattern numbers.
 * ParsePatternText reads Width first, then Height, then the rows, and keeps what it has set when a
 * later part is missing; the tests pin down where it stops. WritePatternText is checked against
 * the text it should produce. BuildPatternGrid is run for the fixed, random and user patterns and
 * for numbers outside the table.
 */
#include "widgets/GradientPattern.h"

#include "core/model/clsColorLookup.h"
#include "widgets/tests/GradientTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using gradienttest::rows;

namespace {

constexpr int32_t Blue = 0xBB7777;  // "#7777bb"
constexpr int32_t Light = 0xFFDADA; // "#dadaff"

class GradientPatternTest : public testing::Test {
protected:
    // Parses into a new grid, which is 2 by 1 and black, so cells the text does not reach read as
    // 0.
    GradientGrid parsed(const std::string& text) {
        GradientGrid grid;
        ParsePatternText(grid, text, colors);
        return grid;
    }

    clsColorLookup colors;
    RandomColorSource random;
};

TEST_F(GradientPatternTest, TextRoundTripsExactly) {
    // The exact form written back: upper-case hex digits, CR LF between lines and none after the
    // last.
    const std::string text = "Width=2\r\nHeight=1\r\nRow1=#7777BB,#DADAFF";
    const GradientGrid grid = parsed(text);
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 1);
    EXPECT_EQ(rows(grid), (std::vector<int32_t>{Blue, Light}));
    EXPECT_EQ(WritePatternText(grid, colors), text);
}

TEST_F(GradientPatternTest, ColourNamesAreReadAndWritten) {
    // Names are read in either case and written in lower case, and #ffffff comes back as white.
    // The # may be missing: 123456 has red 0x12 in the low byte, giving 0x563412.
    const GradientGrid grid = parsed("Width=2\r\nHeight=2\r\nRow1=black,White\r\nRow2=#ffffff,123456");
    EXPECT_EQ(rows(grid), (std::vector<int32_t>{0, 0xFFFFFF, 0xFFFFFF, 0x563412}));
    EXPECT_EQ(WritePatternText(grid, colors), "Width=2\r\nHeight=2\r\nRow1=black,white\r\nRow2=white,#123456");
}

// The third cell lies beyond the width of 2 and is dropped; Row9 and the lines that are no plain
// key and value do no harm.
TEST_F(GradientPatternTest, KeysIgnoreCaseAndBlanksButCellsAreTakenAsTheyAre) {
    const GradientGrid grid =
        parsed("  WIDTH =7\r\nwidth=2\r\nheight= 1 \r\nrow1=#7777BB, #DADAFF,ignored\r\nRow9=x\r\nnoise\r\na=b=c");
    ASSERT_EQ(grid.Width(), 2); // a later line replaces an earlier one
    ASSERT_EQ(grid.Height(), 1);
    EXPECT_EQ(grid.Color(0, 0), Blue);
    // The blank after the comma stays part of the cell, so the expected value is looked up with
    // that blank too.
    EXPECT_EQ(grid.Color(1, 0), colors.HEXtoRGB(" #DADAFF"));
}

// The two halves together settle the rule: rounding up would turn 2.5 into 3, and cutting off
// would turn 3.5 into 3.
TEST_F(GradientPatternTest, SidesRoundHalfToEven) {
    const GradientGrid grid = parsed("Width=2.5\r\nHeight=3.5\r\nRow1=black,black\r\nRow2=black,black\r\n"
                                     "Row3=black,black\r\nRow4=black,black");
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 4);
}

TEST_F(GradientPatternTest, AnUnusableWidthChangesNothing) {
    // Empty, not a number, just below and just above the range of 1 to 256, and too large for a
    // 16-bit side.
    for (const char* width : {"", "abc", "0", "257", "99999999"}) {
        GradientGrid grid;
        grid.setColor(0, 0, Blue);
        const GradientGrid before = grid;
        // Height and Row1 are usable here, so the width alone must stop the reading.
        ParsePatternText(grid, std::string("Width=") + width + "\r\nHeight=2\r\nRow1=white,white", colors);
        EXPECT_EQ(grid, before) << width;
    }
}

// The new width is applied before the height is looked for. That resize clears the blue cell, and
// Row1 is not read although it is complete.
TEST_F(GradientPatternTest, AMissingHeightLeavesTheNewWidthAndEveryCellBlack) {
    GradientGrid grid;
    grid.setColor(0, 0, Blue);
    ParsePatternText(grid, "Width=3\r\nRow1=white,white,white", colors);
    EXPECT_EQ(grid.Width(), 3);
    EXPECT_EQ(grid.Height(), 1);
    EXPECT_EQ(rows(grid), std::vector<int32_t>(3, 0));
}

TEST_F(GradientPatternTest, AShortOrMissingRowStopsTheReadingThere) {
    // Row2 has one cell of three: its blue is stored, then the reading ends, so the complete Row3
    // stays black.
    const GradientGrid shortRow = parsed("Width=3\r\nHeight=3\r\nRow1=white,white,white\r\nRow2=#7777BB\r\n"
                                         "Row3=white,white,white");
    EXPECT_EQ(rows(shortRow), (std::vector<int32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, Blue, 0, 0, 0, 0, 0}));

    const GradientGrid missingRow = parsed("Width=1\r\nHeight=3\r\nRow1=white\r\nRow3=white");
    EXPECT_EQ(rows(missingRow), (std::vector<int32_t>{0xFFFFFF, 0, 0}));
}

TEST_F(GradientPatternTest, OnlyCarriageReturnLineFeedSeparatesLines) {
    GradientGrid grid;
    const GradientGrid before = grid;
    // With bare line feeds the text counts as one line and yields no usable width.
    ParsePatternText(grid, "Width=1\nHeight=1\nRow1=white", colors);
    EXPECT_EQ(grid, before);
}

TEST_F(GradientPatternTest, TheFixedPatternsUseTheirOwnTwoColours) {
    GradientGrid grid;
    ASSERT_TRUE(BuildPatternGrid(grid, CheckerPattern, "", random, colors));
    EXPECT_EQ(rows(grid), (std::vector<int32_t>{Light, Blue, Light, Blue, Blue, Light, Blue, Light, //
                                                Light, Blue, Light, Blue, Blue, Light, Blue, Light}));

    // The grid still holds the checker, so the stripes must bring their own size, 16 by 1.
    ASSERT_TRUE(BuildPatternGrid(grid, StripePattern, "", random, colors));
    ASSERT_EQ(grid.Width(), 16);
    ASSERT_EQ(grid.Height(), 1);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(grid.Color(x, 0), x % 2 == 0 ? Light : Blue) << x;

    ASSERT_TRUE(BuildPatternGrid(grid, SpotPattern, "", random, colors));
    // Nine cells, of which the sixth alone is light.
    EXPECT_EQ(rows(grid), (std::vector<int32_t>{Blue, Blue, Blue, Blue, Blue, Light, Blue, Blue, Blue}));
}

TEST_F(GradientPatternTest, RandomAndUserPatterns) {
    GradientGrid grid;
    // A random fill keeps the size it finds, unlike the stripes; 5 by 3 must survive both fills.
    grid.setWidth(5);
    grid.setHeight(3);
    ASSERT_TRUE(BuildPatternGrid(grid, RandomPattern, "", random, colors));
    const GradientGrid first = grid;
    ASSERT_TRUE(BuildPatternGrid(grid, RandomPattern, "", random, colors));
    EXPECT_EQ(grid.Width(), 5);
    EXPECT_EQ(grid.Height(), 3);
    EXPECT_NE(grid, first);

    // The user pattern takes its size from the text, replacing 5 by 3 with 1 by 2.
    ASSERT_TRUE(
        BuildPatternGrid(grid, UserPatternFill, "Width=1\r\nHeight=2\r\nRow1=white\r\nRow2=black", random, colors));
    EXPECT_EQ(rows(grid), (std::vector<int32_t>{0xFFFFFF, 0}));
}

TEST_F(GradientPatternTest, PatternsOutsideTheTableLeaveTheGrid) {
    GradientGrid grid;
    // A checker is built first, so that a refused number that cleared or resized the grid would be
    // noticed.
    ASSERT_TRUE(BuildPatternGrid(grid, CheckerPattern, "", random, colors));
    const GradientGrid checker = grid;
    for (int32_t pattern : {5, -1})
        EXPECT_FALSE(BuildPatternGrid(grid, pattern, "", random, colors));
    EXPECT_EQ(grid, checker);
}

} // namespace
