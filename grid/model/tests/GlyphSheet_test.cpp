#include "grid/model/GlyphSheet.h"

#include <gtest/gtest.h>

namespace {

// A sheet 4065 twips wide with rows of 600 twips.
GlyphSheet sheet() {
    GlyphSheet sheet;
    sheet.ScaleWidth = 4065;
    sheet.ColumnWidth = 4065.0 / 4;
    sheet.RowHeight = 600;
    sheet.ScaleHeight = GlyphSheet::HeightFor(sheet.RowHeight);
    return sheet;
}

TEST(GlyphSheetTest, FiftySixRowsAndHalfAnEmptyOne) {
    EXPECT_EQ(GlyphSheet::Count, 223);
    EXPECT_DOUBLE_EQ(GlyphSheet::HeightFor(600), 56.5 * 600);
    const GlyphSheet s = sheet();
    EXPECT_DOUBLE_EQ(s.CellLeft(33), 0);
    EXPECT_DOUBLE_EQ(s.CellTop(33), 0);
    EXPECT_DOUBLE_EQ(s.CellLeft(38), 4065.0 / 4);
    EXPECT_DOUBLE_EQ(s.CellTop(38), 600);
    EXPECT_DOUBLE_EQ(s.CellLeft(255), 2 * 4065.0 / 4);
    EXPECT_DOUBLE_EQ(s.CellTop(255), 55 * 600);
}

TEST(GlyphSheetTest, GlyphAtFindsTheCodeUnderAPoint) {
    const GlyphSheet s = sheet();
    const struct {
        double x;
        double y;
        std::optional<int> code;
    } cases[] = {
        {0, 0, 33},                          // top-left corner
        {1015, 599, 33},                     // last twip of the first cell (column width rounds to 1016)
        {1016, 0, 34},                       // second column
        {3 * 1016, 0, 36},                   // fourth column
        {4064, 0, std::nullopt},             // right of the fourth column (4064 \ 1016 = 4)
        {4065, 0, std::nullopt},             // the right edge
        {-1, 0, std::nullopt},               // left of the sheet
        {0, -0.4, std::nullopt},             // above it
        {2 * 1016, 55 * 600, 255},           // row 55, column 2
        {3 * 1016, 55 * 600, std::nullopt},  // beside the three glyphs of the last row
        {0, 56 * 600, std::nullopt},         // the half row under the sheet
        {0, 56.5 * 600, std::nullopt},       // the bottom edge
        {1000, 10 * 600 + 300, 33 + 10 * 4}, // inside row 10
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.GlyphAt(c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST(GlyphSheetTest, RowsThatBeginLowerKeepTheirCellsAndTheRoomAboveIsTheFirstRows) {
    GlyphSheet s = sheet();
    s.Top = 45;
    s.ScaleHeight = s.Top + GlyphSheet::HeightFor(s.RowHeight);
    EXPECT_DOUBLE_EQ(s.CellTop(33), 45);
    EXPECT_DOUBLE_EQ(s.CellTop(255), 45 + 55 * 600);
    const struct {
        double y;
        std::optional<int> code;
    } cases[] = {
        {0, 33}, {44, 33}, {45 + 599, 33}, {45 + 600, 37}, {45 + 55 * 600, 253}, {45 + 56 * 600, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(s.GlyphAt(10, c.y), c.code) << c.y;
}

TEST(GlyphSheetTest, ASheetWithoutRowsSelectsNothing) {
    GlyphSheet s;
    s.ScaleWidth = 4065;
    s.ColumnWidth = 4065.0 / 4;
    s.ScaleHeight = 2505; // its first height, before any font was drawn
    EXPECT_EQ(s.GlyphAt(10, 10), std::nullopt);
    s.RowHeight = 0.4; // rounds to no height
    EXPECT_EQ(s.GlyphAt(10, 10), std::nullopt);
}

} // namespace
