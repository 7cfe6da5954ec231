/*
 * Pins down how typed keys, typed numbers, pointer positions and mouse buttons become colour
 * input. Each test calls free functions with plain values, so no dialog is needed.
 */
#include "grid/model/ColorInput.h"

#include <gtest/gtest.h>

using namespace colorinput;

namespace {

TEST(ColorInputTest, KeyFiltersOfTheHexadecimalAndNumberBoxes) {
    struct Case {
        int16_t key;
        KeyAction hex, number;
    };
    const auto P = KeyAction::Pass, C = KeyAction::Commit, R = KeyAction::Refuse;
    // Hexadecimal letters and "#" pass only in the hexadecimal box. A minus sign is refused in
    // both, although NumberBoxColor can read one.
    const Case cases[] = {
        {'0', P, P}, {'9', P, P}, {'a', P, R}, {'F', P, R}, {'g', R, R}, {'#', P, R}, {'-', R, R}, {' ', R, R},
        {8, P, P},   {13, C, C},  {0, P, P},   {9, P, P},   {27, P, P},  {127, P, P}, {22, R, R},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexBoxKey(c.key), c.hex) << c.key;
        EXPECT_EQ(NumberBoxKey(c.key), c.number) << c.key;
    }
}

TEST(ColorInputTest, TheNumberBoxReadsA32BitNumberAndClampsItToAColour) {
    // 2147483647 still fits 32 signed bits and is clamped to 0xFFFFFF; 4294967296 does not fit and
    // gives no colour, as does text with trailing letters.
    const std::pair<std::string, std::optional<int32_t>> cases[] = {
        {"65280", 65280}, {"99999999", 16777215}, {"2147483647", 16777215},     {"-5", 0},
        {" 12 ", 12},     {"", std::nullopt},     {"4294967296", std::nullopt}, {"12ab", std::nullopt},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(NumberBoxColor(text), color) << text;
}

TEST(ColorInputTest, ThePreviewShapesTakeThePointInTheirOrderEdgesIncluded) {
    struct Case {
        double x, y;
        int shape;
    };
    // The x values 3360 and 3361 straddle the border between shapes 0 and 1; -1 stands for a point
    // on no shape.
    const Case cases[] = {
        {0, 0, 0},      {3360, 100, 0}, {3361, 30, 1},  {4260, 270, 1},  {3361, 285, -1},
        {3400, 300, 2}, {3400, 570, 3}, {3400, 810, 3}, {3400, 820, -1}, {4261, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewShapeAt(c.x, c.y), c.shape) << c.x << ", " << c.y;
    // After the colour itself come its low, middle and high bytes, each left in its place.
    EXPECT_EQ(PreviewColors(0x123456), (std::array<int32_t, 4>{0x123456, 0x56, 0x3400, 0x120000}));
}

TEST(ColorInputTest, TheRightButtonOrAShiftedLeftOneAddsFromThePreview) {
    EXPECT_TRUE(PreviewReleaseAdds(2, 0));
    EXPECT_FALSE(PreviewReleaseAdds(2, 1));
    EXPECT_TRUE(PreviewReleaseAdds(1, 1));
    // Shift 3 still contains bit 1, so further bits do not stop the left button from adding.
    EXPECT_TRUE(PreviewReleaseAdds(1, 3));
    EXPECT_FALSE(PreviewReleaseAdds(1, 0));
    EXPECT_FALSE(PreviewReleaseAdds(4, 1));
}

} // namespace
