/*
 * Compares the small tab edge images with expected rows of pixels, and checks that white in a
 * drawing surface can be replaced by another colour. The pieces keep white where the background
 * belongs, unless a background colour is asked for when the image is made.
 */
#include "widgets/TabEdge.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/DrawSurface.h"
#include "widgets/SeeThroughWhite.h"

#include <gtest/gtest.h>

namespace TabEdge = widgets::TabEdge;

namespace {

// These are opaque ARGB values as QImage returns them, with red above green and blue, unlike the
// drawing surface's colours further down.
constexpr QRgb W = 0xFFFFFFFF;
constexpr QRgb a = 0xFFFFD8AE, b = 0xFFF6A148, c = 0xFFE68B2C, d = 0xFFFFC73C, e = 0xFFFCFCFE;
constexpr QRgb g = 0xFFD9D6D0, h = 0xFF827E76, k = 0xFF24465A, m = 0xFFEBE8E2;

std::vector<QRgb> row(const QImage& image, int y) {
    std::vector<QRgb> pixels;
    for (int x = 0; x < image.width(); ++x)
        pixels.push_back(image.pixel(x, y));
    return pixels;
}

} // namespace

TEST(TabEdge, PiecesAreDrawnFromTheirLetterTables) {
    const QImage fl = TabEdge::Image("fl");
    ASSERT_EQ(fl.size(), QSize(5, 5));
    EXPECT_EQ(row(fl, 0), (std::vector<QRgb>{W, W, W, a, b}));
    EXPECT_EQ(row(fl, 1), (std::vector<QRgb>{W, a, b, c, d}));
    EXPECT_EQ(row(fl, 4), (std::vector<QRgb>{b, e, e, e, e}));
    // Row 1 here is row 1 of "fl" read backwards, and row 2 of "br" mirrors "bl" in the same way.
    const QImage fr = TabEdge::Image("fr");
    EXPECT_EQ(row(fr, 1), (std::vector<QRgb>{d, c, b, a, W}));

    const QImage bl = TabEdge::Image("bl");
    ASSERT_EQ(bl.size(), QSize(6, 6));
    EXPECT_EQ(row(bl, 2), (std::vector<QRgb>{W, g, h, k, g, g}));
    EXPECT_EQ(row(bl, 5), (std::vector<QRgb>{h, m, m, m, m, m}));
    EXPECT_EQ(row(TabEdge::Image("br"), 2), (std::vector<QRgb>{g, g, k, h, g, W}));

    const QImage fm = TabEdge::Image("fm");
    const QImage bm = TabEdge::Image("bm");
    ASSERT_EQ(fm.size(), QSize(8, TabEdge::MiddleHeightPixels));
    ASSERT_EQ(bm.size(), QSize(8, 4));
    EXPECT_EQ(fm.pixel(7, 0), c);
    EXPECT_EQ(fm.pixel(0, 3), d);
    EXPECT_EQ(bm.pixel(3, 0), k);
    EXPECT_EQ(bm.pixel(3, 1), g);
    // An unknown piece name gives a null image and raises nothing.
    EXPECT_TRUE(TabEdge::Image("xx").isNull());
}

TEST(TabEdge, TheBackgroundLetterTakesTheColourAsked) {
    const QImage design = TabEdge::Image("bl", TabEdge::DesignBackground);
    EXPECT_EQ(design.pixel(0, 0), 0xFFECE9D8);
    // Only the background letter changes; the edge colour beside it stays.
    EXPECT_EQ(design.pixel(1, 2), g);
}

// The match is exact: 0xFEFEFE differs from white by one per channel and must survive.
TEST(SeeThroughWhite, OnlyPureWhiteTakesTheColour) {
    platform::gui::DrawSurface surface(3, 1);
    surface.pset(0, 0, 0xFFFFFF);
    surface.pset(1, 0, 0xFEFEFE);
    surface.pset(2, 0, 0x0000FF);
    widgets::PaintWhiteIn(surface, platform::gui::colorValue(0x33, 0x66, 0x99));
    EXPECT_EQ(surface.point(0, 0), platform::gui::colorValue(0x33, 0x66, 0x99));
    EXPECT_EQ(surface.point(1, 0), 0xFEFEFE);
    EXPECT_EQ(surface.point(2, 0), 0x0000FF);
}
