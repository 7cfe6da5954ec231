/*
 * Colour names, "#RRGGBB" text and whole-number colours are converted into one another and
 * compared with fixed values or with Qt's SVG colours. The whole numbers keep red in the lowest
 * byte and blue in the third, the reverse of the text's order, so orange is #FFA500 as text but
 * 0x00A5FF as a number.
 */
#include "core/model/clsColorLookup.h"

#include <QColor>

#include <algorithm>
#include <gtest/gtest.h>

TEST(ColorLookup, NamesAreTheSvgKeywordsWithoutAquaAndMostGreySpellings) {
    clsColorLookup colors;
    const std::vector<std::string>& names = colors.ColorNames();
    ASSERT_EQ(names.size(), 139u);
    EXPECT_EQ(&names, &colors.ColorNames());
    EXPECT_EQ(names.front(), "aliceblue");
    EXPECT_EQ(names.back(), "yellowgreen");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // One spelling of each grey pair stays. For the light grey it is lightgrey, the other way
    // round from the rest.
    for (const char* left :
         {"aqua", "darkgrey", "darkslategrey", "dimgrey", "grey", "lightgray", "lightslategrey", "slategrey"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), left), 0) << left;
        EXPECT_EQ(colors.NameToHEX(left), "") << left;
    }
    // Every value agrees with the SVG definition as Qt knows it.
    for (const std::string& name : names) {
        QColor svg = QColor::fromString(QString::fromStdString(name));
        ASSERT_TRUE(svg.isValid()) << name;
        EXPECT_EQ(colors.NameToHEX(name), svg.name(QColor::HexRgb).toUpper().toStdString()) << name;
    }
}

TEST(ColorLookup, LookupsIgnoreCaseAndSurroundingSpaces) {
    clsColorLookup colors;
    EXPECT_EQ(colors.NameToHEX("LightGrey"), "#D3D3D3");
    EXPECT_EQ(colors.NameToHEX(" Red "), "#FF0000");
    // The SVG keyword fuchsia has this value too; the reverse lookup must settle on magenta,
    // although fuchsia sorts first.
    EXPECT_EQ(colors.HEXtoName("#FF00FF"), "magenta");
    EXPECT_EQ(colors.HEXtoName("#00FFFF"), "cyan");
    EXPECT_EQ(colors.HEXtoName("  #ff0000 "), "red");
    EXPECT_EQ(colors.HEXtoName("FF0000"), "");
    EXPECT_EQ(colors.NameToRGB("Silver"), 0xC0C0C0);
    EXPECT_EQ(colors.NameToRGB("orange"), 0x00A5FF);
    // An unknown name gives 0, which is also the value of black, so the result alone cannot tell
    // the two apart.
    EXPECT_EQ(colors.NameToRGB("no such colour"), 0);
    EXPECT_EQ(colors.RGBtoName(0x0000FF), "red");
    EXPECT_EQ(colors.RGBtoName(0x123456), "");
}

TEST(ColorLookup, NumberAndTextConversions) {
    clsColorLookup colors;
    EXPECT_EQ(colors.RGBtoHEX(255), "#FF0000");
    EXPECT_EQ(colors.RGBtoHEX(65280), "#00FF00");
    EXPECT_EQ(colors.RGBtoHEX(-1), "#FFFFFF");
    EXPECT_EQ(colors.RGBtoHEX(0x7F0A0B0C), "#0C0B0A");
    // Digits count in pairs, red first, and a pair ends at its first non-hex character: "1G" gives
    // 1 and "zz" gives 0. Missing pairs give 0, so "#F" is red 15, and digits after the sixth are
    // ignored.
    struct Case {
        const char* text;
        int32_t rgb;
    } cases[] = {{"#ff8000", 33023}, {"FF8000", 33023},     {"#F", 15},         {"", 0},
                 {"#", 0},           {"#1G2345", 0x452301}, {"zz8000", 0x8000}, {"#FFFFFFFF", 0xFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(colors.HEXtoRGB(c.text), c.rgb) << c.text;
    EXPECT_EQ(colors.RGBred(0x123456), 0x56);
    EXPECT_EQ(colors.RGBgreen(0x123456), 0x34);
    EXPECT_EQ(colors.RGBblue(0x123456), 0x12);
    EXPECT_EQ(colors.RGBblue(-1), 0xFF);
}

TEST(ColorLookup, OneSharedInstance) {
    EXPECT_EQ(&modMain::SharedColorLookup(), &modMain::SharedColorLookup());
    EXPECT_EQ(modMain::SharedColorLookup().NameToRGB("white"), 0xFFFFFF);
}
