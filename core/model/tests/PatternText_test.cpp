/*
 * Checks the conversions between colours and text, then the writing of a blank pattern and the
 * splitting of pattern text into keys and values.
 */
#include "core/model/PatternText.h"
#include "core/model/modMainColorText.h"

#include <gtest/gtest.h>

using namespace modMain;

namespace {

TEST(ColorText, TextToColorReadsHexNumbersAndNames) {
    for (const char* text : {"#FF0000", "#ff0000", "255", "red", "Red", " red", " 255 ", "255.4"})
        EXPECT_EQ(TextToColor(text), 255) << text;
    // 1e20 is a number, but too large for 32 bits, so it ends as 0 like the texts that are no
    // number.
    for (const char* text : {"nocolour", "", "#", "1e20"})
        EXPECT_EQ(TextToColor(text), 0) << text;
    EXPECT_EQ(TextToColor("2.5"), 2); // half to even
}

TEST(ColorText, ColorToTextPrefersTheName) {
    EXPECT_EQ(ColorToText(255), "red");
    // Red is the lowest byte, so 0x12 comes first in the text.
    EXPECT_EQ(ColorToText(0x563412), "#123456");
    EXPECT_EQ(ColorToText(static_cast<int32_t>(0x7F0000FF)), "red"); // only the low three bytes count
}

TEST(ColorText, ContrastColorFlipsEachChannelAt128) {
    EXPECT_EQ(ContrastByte(128), 0);
    EXPECT_EQ(ContrastByte(127), 255);
    EXPECT_EQ(ContrastColor(0x808080), 0);
    EXPECT_EQ(ContrastColor(0x7F7F7F), 0xFFFFFF);
    EXPECT_EQ(ContrastColor(0x00FF00), 0xFF00FF);
}

TEST(PatternText, BlankPattern) {
    EXPECT_EQ(BlankPattern(2, 1, "#FFFFFF"), "Width=2\r\nHeight=1\r\nRow1=#FFFFFF,#FFFFFF");
    // With no rows the text ends after the height, without a line break.
    EXPECT_EQ(BlankPattern(0, 0, "red"), "Width=0\r\nHeight=0");
}

TEST(PatternText, ParseKeyValuesKeepsLinesWithOneEqualsSignAndFirstKeys) {
    // Of the six pieces between the CR LF pairs, "a=b=c" has two equals signs and is dropped, and
    // the second Width loses to the first, leaving width, height and row1.
    const KeyValueList values = ParseKeyValues("Width=3\r\nHeight = 2\r\na=b=c\r\nWidth=9\r\nRow1=#AA0000\nRow2");
    ASSERT_EQ(values.Count(), 3u);
    EXPECT_EQ(*values.Item("WIDTH"), "3");
    EXPECT_EQ(*values.Item("height"), "2");
    EXPECT_EQ(values.At(2).first, "row1"); // a lone line feed does not split
    EXPECT_EQ(values.At(2).second, "#aa0000\nrow2");
    EXPECT_EQ(values.Item("a"), nullptr);
    EXPECT_EQ(ParseKeyValues("").Count(), 0u);
    EXPECT_EQ(ParseKeyValues("no lines\r\n\r\n").Count(), 0u);
}

} // namespace
