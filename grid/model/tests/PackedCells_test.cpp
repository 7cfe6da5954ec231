// Packed design cells: every design comes back exactly, and a change in any
// one cell is seen.
#include "grid/model/PackedCells.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Makes a repeatable design: the seed depends on width and colour count alone. With areas the
// cells form blocks of 16 by 16 in one colour; without them each cell is drawn at random. The
// colour count must not be zero, as it is a divisor.
QImage design(int width, int height, int colours, bool areas) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(width * 1000 + colours));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int pick = areas ? (x / 16 + y / 16) % colours : static_cast<int>(random() % colours);
            // Different picks below 256 * 251 give different colours, since red repeats after 256
            // picks and blue after 251. Pick 300 becomes red 92, green 42 and blue 49.
            image.setPixel(x, y, qRgb(pick * 37 % 256, pick / 7 % 256, pick % 251));
        }
    return image;
}

} // namespace

TEST(PackedCells, EveryKindOfDesignComesBackExactly) {
    const struct {
        const char* name;
        int width, height, colours;
        bool areas;
    } cases[] = {
        {"one colour", 150, 150, 1, false},       {"two colours", 7, 3, 2, false},
        {"eight colours", 150, 150, 8, false},    {"areas", 150, 150, 5, true},
        {"many colours", 150, 150, 3000, false},  {"one cell", 1, 1, 1, false},
        {"seventeen colours", 30, 30, 17, false},
    };
    // Packing is checked in two ways: by unpacking, and by comparing the packed form directly with
    // the plain image.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage cells = design(c.width, c.height, c.colours, c.areas);
        const PackedCells packed = PackedCells::pack(cells);
        EXPECT_EQ(packed.unpack(), cells);
        EXPECT_TRUE(packed.sameAs(cells));
        EXPECT_EQ(packed.width(), c.width);
        EXPECT_EQ(packed.height(), c.height);
    }
}

TEST(PackedCells, AnyChangedCellOrSizeMakesADifferentDesign) {
    for (const bool areas : {false, true}) {
        const QImage cells = design(20, 10, 6, areas);
        const PackedCells packed = PackedCells::pack(cells);
        // The four corners and one inner cell, so that a comparison that stops a row or column
        // early is caught.
        for (const QPoint at : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9), QPoint(7, 4)}) {
            QImage changed = cells;
            // Flips the lowest bit of blue, the smallest change a cell can have. The image shares
            // its data with cells until setPixel detaches it, so the original keeps its value.
            changed.setPixel(at, cells.pixel(at) ^ 0x000001);
            EXPECT_FALSE(packed.sameAs(changed)) << areas << " " << at.x() << "," << at.y();
        }
        EXPECT_FALSE(packed.sameAs(cells.copy(0, 0, 20, 9)));
        // Ten by twenty has the same 200 cells as twenty by ten, so comparing the number of cells
        // would not be enough.
        EXPECT_FALSE(packed.sameAs(cells.copy(0, 0, 10, 20)));
    }
}

TEST(PackedCells, OnlyRedGreenAndBlueCount) {
    QImage cells(3, 1, QImage::Format_ARGB32);
    // The alpha of 40 must be dropped in packing: the result has to match an opaque image of the
    // same red, green and blue.
    cells.fill(qRgba(10, 20, 30, 40));
    const PackedCells packed = PackedCells::pack(cells);
    QImage opaque(3, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(10, 20, 30));
    EXPECT_TRUE(packed.sameAs(opaque));
    EXPECT_EQ(packed.unpack(), opaque);
}
