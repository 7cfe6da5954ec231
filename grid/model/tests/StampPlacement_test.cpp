/*
 * Pins down the arithmetic of placing a stamp: from pixel to cell, from pointer to preview
 * position, and the range of stamp sizes. The placement tests give mouse positions in twips, 15 to
 * a pixel, and read the preview's left and top back in pixels. A move has no effect until
 * MouseDown has started a drag, and MouseUp or Reset ends it. Arrow keys and drags change the same
 * position, so one carries on where the other stopped.
 */
#include "grid/model/StampPlacement.h"

#include <gtest/gtest.h>

namespace {

constexpr int Tpp = 15;

TEST(StampCellTest, RoundsThePixelThenDividesTowardZero) {
    const struct {
        double position;
        int16_t cellSize;
        int32_t cell;
    } cases[] = {
        {85, 40, 2},   {42, 40, 1},  {0, 40, 0},  {39, 40, 0},   {39.5, 40, 1}, // 39.5 rounds to 40
        {40.5, 40, 1}, {-39, 40, 0}, {-1, 40, 0}, {-40, 40, -1}, {-81, 40, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StampCell(c.position, c.cellSize), c.cell) << c.position;
    // Truncation makes cell 0 wider than its neighbours: pixels -39 to 39 fall in it, and -40 is
    // the first to give -1. A floor division would put these pixels in cell -1.
    for (int pixel = -39; pixel <= -1; ++pixel)
        EXPECT_EQ(StampCell(pixel, 40), 0) << pixel;
}

TEST(StampPlacementTest, ADragKeepsTheGrabPointUnderThePointer) {
    StampPlacement placement;
    EXPECT_FALSE(placement.MouseMove(300, 300, Tpp, Tpp)); // no drag yet
    placement.MouseDown(150, 75, Tpp, Tpp);                // grabbed at pixel (10, 5)
    EXPECT_TRUE(placement.Dragging());
    EXPECT_TRUE(placement.MouseMove(450, 60, Tpp, Tpp)); // pointer at (30, 4) of the preview
    // The preview moves by pointer minus grab point: 0 + 30 - 10 = 20 across and 0 + 4 - 5 = -1
    // down, so a negative position is allowed.
    EXPECT_EQ(placement.PreviewLeft(), 20);
    EXPECT_EQ(placement.PreviewTop(), -1);
    // The preview moved under the pointer: the pointer now stands at the
    // grab point again, so a move there changes nothing.
    EXPECT_TRUE(placement.MouseMove(150, 75, Tpp, Tpp));
    EXPECT_EQ(placement.PreviewLeft(), 20);
    EXPECT_EQ(placement.PreviewTop(), -1);
    // Left of the preview: whole pixels truncate toward zero (-100 twips is
    // pixel -6, not -7).
    placement.MouseMove(-100, 75, Tpp, Tpp);
    // 20 - 6 - 10 = 4; rounding down to pixel -7 would give 3.
    EXPECT_EQ(placement.PreviewLeft(), 4);
    placement.MouseUp();
    EXPECT_FALSE(placement.Dragging());
    EXPECT_FALSE(placement.MouseMove(600, 600, Tpp, Tpp));
    EXPECT_EQ(placement.PreviewLeft(), 4);
}

TEST(StampPlacementTest, ArrowKeysStepOneOrFivePixelsAndADragContinuesFromThere) {
    const struct {
        int16_t key;
        int16_t shift;
        double left;
        double top;
    } cases[] = {
        {37, 0, -1, 0}, {39, 0, 1, 0}, {38, 0, 0, -1}, {40, 0, 0, 1},
        {39, 1, 5, 0},  {40, 2, 0, 5}, {37, 4, -5, 0}, {38, 3, 0, -5},
    };
    for (const auto& c : cases) {
        // A fresh placement for each row, so the expected values are single steps from 0, 0.
        StampPlacement placement;
        EXPECT_TRUE(placement.KeyDown(c.key, c.shift));
        EXPECT_EQ(placement.PreviewLeft(), c.left) << c.key << " " << c.shift;
        EXPECT_EQ(placement.PreviewTop(), c.top) << c.key << " " << c.shift;
    }
    StampPlacement placement;
    EXPECT_FALSE(placement.KeyDown(65, 0));
    placement.KeyDown(39, 1);
    placement.KeyDown(40, 0);
    placement.MouseDown(0, 0, Tpp, Tpp);
    placement.MouseMove(30, 45, Tpp, Tpp);
    // The keys left the preview at 5, 1, and the drag of 30 by 45 twips adds 2 and 3 pixels.
    EXPECT_EQ(placement.PreviewLeft(), 7);
    EXPECT_EQ(placement.PreviewTop(), 4);
    // The drag is still on here, so Reset has to end it as well as clear the position.
    placement.Reset();
    EXPECT_EQ(placement.PreviewLeft(), 0);
    EXPECT_EQ(placement.PreviewTop(), 0);
    EXPECT_FALSE(placement.Dragging());
}

TEST(StampSizeTest, TheMaximumIsHalfAgainTheLargerSideButNeverBelowTheSmallestSize) {
    const struct {
        int16_t width;
        int16_t height;
        int16_t maximum;
    } cases[] = {
        {10, 10, 15}, {9, 4, 14}, {2, 11, 16}, {150, 150, 225}, {5, 5, 8}, // 7.5 to even
        {4, 4, 6},    {3, 3, 6},  {1, 1, 6},
    };
    // Halves go to the even neighbour: 9 gives 13.5 and so 14, 11 gives 16.5 and so 16. A side of
    // 3 gives 4.5, which the smallest size lifts to 6.
    for (const auto& c : cases)
        EXPECT_EQ(StampSizeMax(c.width, c.height), c.maximum) << c.width << "x" << c.height;
}

TEST(StampSizeTest, SizesComeInAsWholePointsWithinTheRange) {
    const struct {
        double points;
        int16_t shown;
    } cases[] = {{8, 8}, {8.5, 8}, {9.5, 10}, {3, 6}, {0, 6}, {144, 144}, {200, 144}};
    for (const auto& c : cases)
        EXPECT_EQ(StampSizeInRange(c.points, SmallestStampSize, LargestStampSize), c.shown) << c.points;
    // For a 1x1 design the maximum equals the smallest size, so 6 is the one value left in the
    // range.
    EXPECT_EQ(StampSizeInRange(20, SmallestStampSize, StampSizeMax(1, 1)), 6);
}

} // namespace
