/*
 * Checks the strip of colour cells: how palette items become cells, how a point is mapped to a
 * cell, and how the strip is drawn. Rebuild replaces the cells, sorting them by their "#RRGGBB"
 * text with one cell for a text; the counts, colours, hit tests and painting that follow all work
 * from that result. Cells are numbered from 0 along rows of ten. The cell size is not kept by the
 * strip but passed in with each call, so sizing, hit testing and painting have to be given the
 * same one.
 */
#include "grid/model/PaletteStripModel.h"

#include "core/model/clsColorLookup.h"
#include "grid/model/PaletteModel.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Makes greys from 0x010101 upwards. They are distinct for up to 255 items, and as their three
// bytes are equal, their order by text is the same as by number.
std::vector<clsZbPaletteItem> colours(int count) {
    std::vector<clsZbPaletteItem> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(0x010101 * (i + 1), "c" + std::to_string(i));
    return items;
}

TEST(PaletteStripModelTest, TenCellsMakeARowAndTheRestStartAnother) {
    struct Case {
        int colours;
        int32_t columns, rows, lastIndex;
    };
    // Fewer than ten colours make the strip narrower; more add rows, the last of which may be
    // partly empty: 25 colours take three rows and end at index 24. Without colours the last index
    // is -1, so a loop up to it does not run, and the picture has no size.
    const Case cases[] = {{0, 0, 0, -1}, {1, 1, 1, 0}, {8, 8, 1, 7}, {10, 10, 1, 9}, {11, 10, 2, 10}, {25, 10, 3, 24}};
    for (const Case& c : cases) {
        PaletteStripModel strip;
        strip.Rebuild(colours(c.colours));
        EXPECT_EQ(strip.Columns(), c.columns) << c.colours;
        EXPECT_EQ(strip.Rows(), c.rows) << c.colours;
        EXPECT_EQ(strip.LastIndex(), c.lastIndex) << c.colours;
        EXPECT_EQ(strip.PictureSize(20), QSize(20 * c.columns, 20 * c.rows)) << c.colours;
    }
}

TEST(PaletteStripModelTest, CellsGoInTheOrderOfTheColoursTextsOnePerText) {
    PaletteModel palette;
    palette.SetDefaultPalette();
    PaletteStripModel strip;
    strip.Rebuild(palette.CurrentPalette());
    std::vector<int32_t> cells;
    for (int32_t i = 0; i <= strip.LastIndex(); ++i)
        cells.push_back(strip.ColorOf(i));
    // The text starts with red, which is the lowest byte of the number. Blue, 0xFF0000, reads
    // "#0000FF" and so comes before green, "#00FF00", while red, "#FF0000", comes after cyan,
    // "#00FFFF".
    EXPECT_EQ(cells,
              (std::vector<int32_t>{0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}));
    EXPECT_EQ(strip.SmallestColor(), 0);

    strip.Rebuild({{0x0000FF, "red"}, {0x0000FF, "again"}, {0x00FF00, "lime"}});
    EXPECT_EQ(strip.Count(), 2);
    EXPECT_EQ(strip.SmallestColor(), 0x0000FF); // the smallest number, not the first cell

    strip.Rebuild({});
    // With no colours the answer is white, the largest plain colour number.
    EXPECT_EQ(strip.SmallestColor(), 0xFFFFFF);
}

// Colours that differ only in the byte the text leaves out share one cell,
// which the last of them given takes, wherever they stand among many.
TEST(PaletteStripModelTest, OfColoursOfOneTextTheLastGivenStays) {
    clsColorLookup colors;
    // Must start in ascending order: next_permutation ends the loop when it wraps round to that
    // order, so all six arrangements are tried.
    std::vector<int32_t> same{0x000000FF, 0x010000FF, 0x7F0000FF}; // all "#FF0000"
    do {
        std::vector<clsZbPaletteItem> palette;
        // The number 299 - i spreads over green and blue, giving 300 different texts that sort
        // before "#FF0000". For i = 0 it is 0x12B, and the text is "#102B01".
        for (int32_t i = 0; i < 300; ++i)
            palette.emplace_back(0x10 | (299 - i) << 8, "other"); // texts "#10...."
        // Puts the three reds at places 50, 150 and 250. Each goes in behind the one before it, so
        // they stay in the order of the list and its last is the last given.
        for (size_t i = 0; i < same.size(); ++i)
            palette.emplace(palette.begin() + static_cast<std::ptrdiff_t>(100 * i + 50), same[i], "red");
        PaletteStripModel strip;
        strip.Rebuild(palette);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < strip.Count(); ++i)
            texts.push_back(colors.RGBtoHEX(strip.ColorOf(i)));
        // The 300 other colours and one cell for the three reds.
        EXPECT_EQ(strip.Count(), 301);
        EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
        EXPECT_EQ(strip.ColorOf(strip.LastIndex()), same.back());
    } while (std::next_permutation(same.begin(), same.end()));
}

TEST(PaletteStripModelTest, CellAtFindsCellsButNotLinesEdgesOrEmptyCells) {
    PaletteStripModel strip;
    strip.Rebuild(colours(11)); // 200 by 40 pixels at 20 a cell
    struct Case {
        double x, y;
        int32_t cell;
    };
    // With cells of 20, pixels whose x or y is a multiple of 20 are lines. The point is rounded
    // before that is tested: 19.5 and 20.5 both become 20, a line, while 20.6 becomes 21 and lies
    // in cell 1. The point (25, 25) would be cell 11, but eleven colours end at index 10.
    const Case cases[] = {
        {5, 5, 0},     {25, 5, 1},    {199, 19, 9},   {5, 25, 10},   // cells
        {0, 5, -1},    {20, 5, -1},   {5, 20, -1},    {200, 5, -1},  // lines, the right edge
        {10.5, 5, 0},  {19.5, 5, -1}, {20.5, 5, -1},  {20.6, 5, 1},  // rounded half to even
        {25, 25, -1},  {199, 39, -1},                                // after the last colour
        {-0.2, 5, -1}, {5, -3, -1},   {200.6, 5, -1}, {5, 40.6, -1}, // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip.CellAt(c.x, c.y, 20), c.cell) << c.x << ", " << c.y;

    // An empty strip has no columns or rows to count in, and still has to answer -1 for a point.
    PaletteStripModel empty;
    empty.Rebuild({});
    EXPECT_EQ(empty.CellAt(0, 0, 20), -1);
    EXPECT_EQ(empty.CellAt(5, 5, 20), -1);
}

TEST(PaletteStripModelTest, PaintedCellsHaveLinesAtTheirLeftAndTopInTheBackColour) {
    PaletteStripModel strip;
    strip.Rebuild({{0x0000FF, "red"}, {0x00FF00, "lime"}}); // "#00FF00" sorts before "#FF0000"
    QImage image(strip.PictureSize(4), QImage::Format_RGB32);
    // Black is in neither the cells nor the lines, so a pixel left unpainted fails the comparison.
    image.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        strip.Paint(painter, image.rect(), 4, 0xFFFFFF);
    }
    // A cell of 4 is one pixel of line at its left and top and 3 by 3 pixels of colour. Nothing
    // closes the strip at the right or bottom, so two cells are exactly 8 pixels wide.
    const QRgb W = qRgb(255, 255, 255), G = qRgb(0, 255, 0), R = qRgb(255, 0, 0);
    const std::vector<std::vector<QRgb>> expected{
        {W, W, W, W, W, W, W, W},
        {W, G, G, G, W, R, R, R},
        {W, G, G, G, W, R, R, R},
        {W, G, G, G, W, R, R, R},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.pixel(x, y), expected[size_t(y)][size_t(x)]) << x << ", " << y;
}

} // namespace
