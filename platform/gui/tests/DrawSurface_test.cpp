/*
 * Checks drawing on a surface by reading its pixels back, one by one or as rows of text. In those
 * rows "#" marks a pixel of the colour asked for and "." one of another colour, so a second colour
 * needs a check with point. The fixture fixes the twips per pixel, which makes the expected sizes
 * and places independent of the screen the tests run on.
 */
#include "platform/gui/DrawSurface.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/RunTimeErrors.h"
#include "testsupport/SurfaceRows.h"

#include <gtest/gtest.h>

using namespace platform::gui;

namespace {

// Colours hold red in the lowest byte and blue in the third, the reverse of Qt's qRgb order.
constexpr int32_t Red = 0x0000FF;
constexpr int32_t Blue = 0xFF0000;
constexpr int32_t White = 0xFFFFFF;

class DrawSurfaceTest : public testing::Test {
protected:
    // At 15 twips per pixel, 150 by 75 twips are 10 by 5 pixels. The factor is global, so TearDown
    // puts the screen's own back for tests that follow.
    void SetUp() override { setTwipsPerPixel(15); }
    void TearDown() override { setTwipsPerPixel(0); }
};

} // namespace

TEST_F(DrawSurfaceTest, SizeAndScaleInTwipsOrPixels) {
    DrawSurface surface;
    surface.setSizeTwips(150, 75);
    EXPECT_EQ(surface.widthPixels(), 10);
    EXPECT_EQ(surface.heightPixels(), 5);
    // Still 10, because a new surface measures in pixels until its scale mode is changed.
    EXPECT_EQ(surface.scaleWidth(), 10);
    surface.setScaleMode(ScaleMode::Twips);
    EXPECT_EQ(surface.scaleWidth(), 150);
    EXPECT_EQ(surface.scaleHeight(), 75);
    // The place is taken in the current scale mode: 30 / 15 = 2 across and 15 / 15 = 1 down. The
    // pixel stays where it is when the mode changes, so it is read back as (2, 1).
    surface.pset(30, 15, Red); // pixel (2, 1)
    surface.setScaleMode(ScaleMode::Pixels);
    EXPECT_EQ(surface.point(2, 1), Red);
    EXPECT_EQ(testsupport::errorNumberOf([&] { surface.setSizeTwips(-15, 15); }), 380);
}

TEST_F(DrawSurfaceTest, PointOutsideIsMinusOneAndClearingUsesBackColor) {
    DrawSurface surface(4, 3);
    EXPECT_EQ(surface.point(0, 0), White);
    // Columns run from 0 to 3, so 4 is the first one outside. No colour is negative, which keeps
    // -1 apart from a drawn pixel.
    EXPECT_EQ(surface.point(4, 0), -1);
    EXPECT_EQ(surface.point(-1, 0), -1);
    surface.pset(1, 1, Red);
    surface.setBackColor(Blue); // clears
    EXPECT_EQ(surface.point(1, 1), Blue);
    surface.pset(1, 1, Red);
    // Moved off 0 so that the check below can tell that cls also takes the print position back.
    surface.currentX = 2;
    surface.cls();
    EXPECT_EQ(surface.point(1, 1), Blue);
    EXPECT_EQ(surface.currentX, 0);
}

TEST_F(DrawSurfaceTest, ARowReadAtOnceIsItsPointsOneByOne) {
    DrawSurface surface(4, 3);
    surface.pset(1, 1, Red);
    surface.pset(3, 1, Blue);
    std::vector<int32_t> row;
    // In pixels, y = 1 is the row with the drawing, 3 lies just below the surface, and x = 4 and 5
    // lie to the right of it. In twips, y = 15 is pixel row 1 and x from 0 to 5 stays within the
    // first column, so a row is stepped in scale units and not in pixels.
    for (ScaleMode mode : {ScaleMode::Pixels, ScaleMode::Twips})
        for (int y : {-1, 0, 1, 15, 3}) {
            surface.setScaleMode(mode);
            surface.rowPoints(y, 6, row); // wider than the surface
            std::vector<int32_t> expected;
            for (int x = 0; x < 6; ++x)
                expected.push_back(surface.point(x, y));
            EXPECT_EQ(row, expected) << "row " << y;
        }
}

TEST_F(DrawSurfaceTest, ResizeKeepsTheDrawingAndFillsNewAreaWithBackColor) {
    DrawSurface surface(2, 2);
    surface.setBackColor(Blue);
    surface.pset(1, 1, Red);
    surface.resizePixels(3, 3);
    EXPECT_EQ(testsupport::surfaceRows(surface, Red), (std::vector<std::string>{"...", ".#.", "..."}));
    EXPECT_EQ(surface.point(2, 2), Blue);
}

TEST_F(DrawSurfaceTest, LinesStopBeforeTheirEndPoint) {
    DrawSurface surface(5, 4);
    // Columns 0 to 3 are drawn and 4 is left out. Drawn from right to left, the next line leaves
    // out column 0 instead. The diagonal sets (0, 1) and (1, 2) and stops before (2, 3).
    surface.line(0, 0, 4, 0, Red);
    surface.line(4, 3, 0, 3, Red);
    surface.line(0, 1, 2, 3, Red);
    EXPECT_EQ(testsupport::surfaceRows(surface, Red), (std::vector<std::string>{"####.", "#....", ".#...", ".####"}));
}

TEST_F(DrawSurfaceTest, LinesFromFarOutsideAreClipped) {
    DrawSurface surface(4, 2);
    // These ends lie far beyond the range of int, yet the part that crosses the surface fills row
    // 1 from edge to edge.
    surface.line(-1e12, 1, 1e12, 1, Red);
    surface.line(2, -5e8, 2, 0, Red); // ends where the surface starts: nothing
    EXPECT_EQ(testsupport::surfaceRows(surface, Red), (std::vector<std::string>{"....", "####"}));
}

TEST_F(DrawSurfaceTest, BoxesIncludeBothCorners) {
    DrawSurface surface(5, 4);
    // Corners given in reverse order draw the same box, here as an outline with an empty middle.
    // The filled box below has one corner twice and so sets exactly one pixel.
    surface.box(3, 2, 0, 0, Red, false);
    surface.box(4, 3, 4, 3, Blue, true);
    EXPECT_EQ(testsupport::surfaceRows(surface, Red), (std::vector<std::string>{"####.", "#..#.", "####.", "....."}));
    EXPECT_EQ(surface.point(4, 3), Blue);
}

TEST_F(DrawSurfaceTest, CircleDrawsAroundItsCentreOnly) {
    DrawSurface surface(21, 21);
    surface.circle(10, 10, 8, Red);
    // With centre 10 and radius 8 the top lies at y = 10 - 8 = 2 and the right edge at x = 10 + 8
    // = 18. The centre stays white because only the outline is drawn.
    EXPECT_EQ(surface.point(10, 2), Red);
    EXPECT_EQ(surface.point(18, 10), Red);
    EXPECT_EQ(surface.point(10, 10), White);
}

TEST_F(DrawSurfaceTest, PaintPictureStretchesByNearestPixel) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 1, qRgb(255, 0, 0));
    DrawSurface surface(5, 5);
    // The first four numbers are the target, the last four the part of the picture. Each of the 2
    // by 2 picture pixels becomes a block of 2 by 2, and the fifth row and column stay untouched.
    surface.paintPicture(Picture(image), 0, 0, 4, 4, 0, 0, 2, 2);
    EXPECT_EQ(testsupport::surfaceRows(surface, Red),
              (std::vector<std::string>{"##...", "##...", "..##.", "..##.", "....."}));

    DrawSurface shrunk(1, 1);
    shrunk.paintPicture(Picture(image), 0, 0, 1, 1, 0, 0, 2, 2); // samples the centre: (1, 1)
    EXPECT_EQ(shrunk.point(0, 0), Red);
    // Takes only the picture's pixel (1, 0), which is white, so it replaces the red from before.
    shrunk.paintPicture(Picture(image), 0, 0, 1, 1, 1, 0, 1, 1);
    EXPECT_EQ(shrunk.point(0, 0), White);
    shrunk.paintPicture(Picture(image), -3, -3, 0, 4, 0, 0, 2, 2); // no width: nothing
    EXPECT_EQ(shrunk.point(0, 0), White);
}

TEST_F(DrawSurfaceTest, PrintDrawsInForeColorAndMovesToTheNextLine) {
    DrawSurface surface(200, 60);
    surface.setForeColor(Red);
    surface.currentX = 5;
    surface.print("Hello");
    EXPECT_EQ(surface.currentX, 0);
    EXPECT_DOUBLE_EQ(surface.currentY, surface.textHeight("Hello"));
    EXPECT_GT(surface.textWidth("Hello"), surface.textWidth("H"));
    int inked = 0; // text is smoothed: count reddish pixels
    for (int y = 0; y < surface.heightPixels(); ++y)
        for (int x = 0; x < surface.widthPixels(); ++x) {
            const QColor pixel = toQColor(surface.point(x, y));
            // Red text blended into white keeps red at 255 with green and blue equal. Below 128
            // the pixel is more than half inked, so faint edges do not count.
            inked += pixel.red() == 255 && pixel.green() < 128 && pixel.green() == pixel.blue();
        }
    EXPECT_GT(inked, 0);
}

TEST_F(DrawSurfaceTest, CopyPixelsGivesBlackOutsideTheSurface) {
    DrawSurface surface(2, 2);
    surface.pset(1, 1, Red);
    // The copy starts at the last pixel of the surface, so only its own (0, 0) has something to
    // show; the rest is black and not the white back colour.
    const QImage copy = surface.copyPixels(1, 1, 2, 2);
    ASSERT_EQ(copy.size(), QSize(2, 2));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(copy.pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(DrawSurfaceTest, ChangeListenerHearsDrawing) {
    DrawSurface surface(2, 2);
    int changes = 0;
    surface.setChangeListener([&] { ++changes; });
    surface.pset(0, 0, Red);
    // The line sets more than one pixel but counts as one change, so the two drawing calls give 2.
    surface.line(0, 0, 2, 2, Red);
    EXPECT_EQ(changes, 2);
}
