/*
 * Tests the conversion between a pattern's text and a picture, and the drawing of its enlarged
 * preview with grid lines. Text cells are read or written one pixel each, and the expected
 * pictures are compared as rows of characters in which "#" marks one chosen colour.
 */
#include "core/services/PatternPicture.h"

#include "platform/gui/Screen.h"
#include "testsupport/SurfaceRows.h"

#include <gtest/gtest.h>

using namespace modMain;
using platform::gui::DrawSurface;

namespace {

// Colours hold red in the lowest byte and blue in the highest, the reverse of the text form:
// 0x563412 is written as #123456.
constexpr int32_t Red = 0x0000FF;
constexpr int32_t Green = 0x00FF00;
constexpr int32_t White = 0xFFFFFF;

class PatternTest : public testing::Test {
protected:
    // The preview sizes are worked out from twips, so the tests fix the scale at 15 to a pixel,
    // and TearDown replaces it so that it does not carry over to other tests.
    void SetUp() override { platform::gui::setTwipsPerPixel(15); }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }
};

} // namespace

TEST_F(PatternTest, PictureToPatternWritesEveryPixelAsHex) {
    DrawSurface picture(2, 2);
    picture.pset(0, 0, Red);
    picture.pset(1, 1, 0x563412);
    EXPECT_EQ(PictureToPattern(picture, 2, 2), "Width=2\r\nHeight=2\r\nRow1=#FF0000,#FFFFFF\r\nRow2=#FFFFFF,#123456");
    picture.pset(0, 0, 0);
    // Width and Height come from the picture, which is still 2 by 2, while the rows follow the
    // arguments: one row of three cells. The third cell lies outside the picture and is written as
    // white.
    EXPECT_EQ(PictureToPattern(picture, 3, 1), "Width=2\r\nHeight=2\r\nRow1=#000000,#FFFFFF,#FFFFFF");
}

TEST_F(PatternTest, PatternToPictureAndBackGivesTheDesign) {
    // A cell may be a hex colour in either case, a name or a decimal number; 65280 is 0x00FF00,
    // green. The Effect line does not disturb the reading.
    const std::string design = "Width=3\r\nHeight=2\r\nRow1=#FF0000,red,65280\r\nRow2=#00ff00,black,white\r\nEffect=1";
    DrawSurface picture(10, 10);
    PatternToPicture(design, picture);
    EXPECT_EQ(picture.widthPixels(), 3);
    EXPECT_EQ(picture.heightPixels(), 2);
    EXPECT_EQ(PictureToPattern(picture, 3, 2),
              "Width=3\r\nHeight=2\r\nRow1=#FF0000,#FF0000,#00FF00\r\nRow2=#00FF00,#000000,#FFFFFF");
}

TEST_F(PatternTest, PatternToPictureLeavesThePictureAloneWithoutAUsableSize) {
    const std::string rowsText = "\r\nRow1=red";
    for (const std::string& sizes :
         {std::string("Height=1"), std::string("Width=1"), std::string("Width=abc\r\nHeight=1"),
          std::string("Width=0\r\nHeight=1"), std::string("Width=151\r\nHeight=1"), std::string("Width=1\r\nHeight=-1"),
          std::string("Width=99999\r\nHeight=1"), std::string("Width=1e9\r\nHeight=1")}) {
        DrawSurface picture(2, 2);
        picture.pset(0, 0, Green);
        PatternToPicture(sizes + rowsText, picture);
        EXPECT_EQ(picture.widthPixels(), 2) << sizes;
        EXPECT_EQ(picture.point(0, 0), Green) << sizes;
    }
    // 150 by 150 is still accepted, as against the 151 refused above, and the last pixel shows
    // that it is painted to the end.
    DrawSurface largest;
    PatternToPicture(BlankPattern(150, 150, "red"), largest);
    EXPECT_EQ(largest.point(149, 149), Red);
}

TEST_F(PatternTest, PatternToPictureStopsAtAMissingRowOrCell) {
    DrawSurface picture(3, 3);
    picture.setBackColor(Green);
    // Row2 lacks its third cell. Painting ends there for good, so Row3 stays empty although it is
    // complete.
    PatternToPicture("Width=3\r\nHeight=3\r\nRow1=red,red,red\r\nRow2=red,red\r\nRow3=red,red,red", picture);
    EXPECT_EQ(testsupport::surfaceRows(picture, Red), (std::vector<std::string>{"###", "##.", "..."}));
    EXPECT_EQ(picture.point(2, 2), Green); // cleared to the back colour
}

TEST_F(PatternTest, PatternValuesToPictureDoesNotClear) {
    DrawSurface picture(2, 2);
    picture.pset(1, 1, Green);
    // The size is passed in, so the text needs no Width or Height. Row2 is missing, and the green
    // pixel set there beforehand must survive.
    PatternValuesToPicture(ParseKeyValues("Row1=red,red"), 2, 2, picture);
    EXPECT_EQ(testsupport::surfaceRows(picture, Red), (std::vector<std::string>{"##", ".."}));
    EXPECT_EQ(picture.point(1, 1), Green);
    PatternValuesToPicture(ParseKeyValues("Row1=red,red"), 151, 2, picture);
    EXPECT_EQ(picture.widthPixels(), 2);
}

TEST_F(PatternTest, FitPatternPreviewSizesCellsForTheLongerSide) {
    DrawSurface picture;
    // 7500 twips are 500 pixels; divided by 150 cells and rounded down, that gives 3 a cell. The
    // picture is 3 * 150 + 1 = 451 wide, the extra pixel being for the closing grid line.
    EXPECT_EQ(FitPatternPreview(150, 150, picture, 7500), 3);
    EXPECT_EQ(picture.widthPixels(), 451);
    EXPECT_EQ(FitPatternPreview(8, 8, picture, 7500), 62);
    EXPECT_EQ(picture.heightPixels(), 497);
    EXPECT_EQ(FitPatternPreview(10, 5, picture, 1500), 10);
    EXPECT_EQ(picture.widthPixels(), 101);
    EXPECT_EQ(picture.heightPixels(), 51);
    // 2249 twips are just short of 150 pixels, so not even one pixel is left for each cell. An
    // empty pattern must likewise give 0, without a division by zero.
    for (const auto& [width, height, avail] : {std::tuple{150, 150, 2249}, std::tuple{0, 0, 7500}}) {
        picture.pset(0, 0, Red);
        EXPECT_EQ(FitPatternPreview(width, height, picture, avail), 0);
        EXPECT_EQ(picture.widthPixels(), 1);
        EXPECT_EQ(picture.heightPixels(), 1);
        EXPECT_EQ(picture.point(0, 0), White); // cleared
    }
}

TEST_F(PatternTest, DrawPatternGridPaintsTheDesignAndSquareCells) {
    DrawSurface pattern(2, 2);
    pattern.pset(0, 0, Red);
    DrawSurface display(7, 7);
    // A step of -1 asks for square cells: the function puts the cell size, 3, in its place, and
    // the caller reads it back.
    int16_t colStep = -1;
    DrawPatternGrid(true, &pattern, display, 2, 2, 3, colStep, Green);
    EXPECT_EQ(colStep, 3);
    EXPECT_EQ(testsupport::surfaceRows(display, Green),
              (std::vector<std::string>{"#######", "#..#..#", "#..#..#", "#######", "#..#..#", "#..#..#", "#######"}));
    EXPECT_EQ(display.point(1, 1), Red);
    EXPECT_EQ(display.point(2, 2), Red); // 2 pixels stretched over 7
    EXPECT_EQ(display.point(4, 4), White);
}

TEST_F(PatternTest, DrawPatternGridDrawsNoLinesForSteps0OrBelow) {
    // In turn: -1 takes over a cell size of 0, the column step is 0, the cell size is negative,
    // and the step is -5, which does not ask for square cells as -1 does. One bad step is enough
    // to leave out the lines of both directions.
    for (const auto& [cellSize, colStep] : {std::pair{0, -1}, std::pair{3, 0}, std::pair{-2, 3}, std::pair{3, -5}}) {
        DrawSurface display(5, 5);
        int16_t step = static_cast<int16_t>(colStep);
        DrawPatternGrid(true, nullptr, display, 1, 1, static_cast<int16_t>(cellSize), step, Green);
        EXPECT_EQ(testsupport::surfaceRows(display, Green), std::vector<std::string>(5, "....."))
            << cellSize << " " << colStep;
    }
    DrawSurface display(5, 5);
    DrawSurface pattern(1, 1);
    pattern.pset(0, 0, Red);
    int16_t step = 2;
    // Both steps are usable here, so it is the false that keeps the grid away while the pattern is
    // still painted.
    DrawPatternGrid(false, &pattern, display, 1, 1, 2, step, Green);
    EXPECT_EQ(testsupport::surfaceRows(display, Red), std::vector<std::string>(5, "#####")); // painted, no grid
}
