/*
 * Checks the colour table of the schemes and the roles that the tool bar and status bar take from
 * it. ApplyColorScheme is tested with literal colours and with scheme numbers it must refuse,
 * ColorSchemeColor with a relation between the schemes and with indexes that must throw. The
 * fixture supplies the colour lookup that both functions need.
 */
#include "widgets/ColorScheme.h"

#include "core/model/clsColorLookup.h"
#include "platform/RunTimeError.h"

#include <gtest/gtest.h>

namespace {

class ColorSchemeTest : public testing::Test {
protected:
    int32_t rgb(const char* text) { return colors.HEXtoRGB(text); }
    clsColorLookup colors;
};

TEST_F(ColorSchemeTest, ToolBarRolesOfRosy) {
    ToolBarSchemeColors derived;
    ASSERT_TRUE(ApplyColorScheme(1, derived, colors));
    EXPECT_EQ(derived.FadeStartColor, rgb("#FFF0F0"));
    EXPECT_EQ(derived.FadeEndColor, rgb("#D3C0C0"));
    // The pressed button shares its colour with the end of the fade.
    EXPECT_EQ(derived.ButtonBackColorDown, rgb("#D3C0C0"));
    EXPECT_EQ(derived.ButtonBorderColor, rgb("#ADA4A4"));
    EXPECT_EQ(derived.ButtonBackColor, rgb("#DCD2D2"));
    EXPECT_EQ(derived.BackFillColor, rgb("#C7B3B3"));
    EXPECT_EQ(derived.WindowBackColor, rgb("#E7D3D3"));
}

TEST_F(ColorSchemeTest, StatusBarRolesOfMintyGreen) {
    StatusBarSchemeColors derived;
    ASSERT_TRUE(ApplyColorScheme(2, derived, colors));
    EXPECT_EQ(derived.FadeStartColor, rgb("#F0FFF0"));
    EXPECT_EQ(derived.FadeEndColor, rgb("#C0D3C0"));
    EXPECT_EQ(derived.BoxBorderColor, rgb("#A4ADA4"));
    EXPECT_EQ(derived.BoxColor, rgb("#D2DCD2"));
    EXPECT_EQ(derived.BackFillColor, rgb("#B3C7B3"));
}

TEST_F(ColorSchemeTest, NumbersOutsideTheTableKeepEveryColour) {
    ToolBarSchemeColors toolBar;
    StatusBarSchemeColors statusBar;
    // Start from a filled structure, so that a refused call that cleared or changed a checked
    // colour would show.
    ASSERT_TRUE(ApplyColorScheme(2, toolBar, colors));
    ASSERT_TRUE(ApplyColorScheme(2, statusBar, colors));
    const ToolBarSchemeColors toolBarBefore = toolBar;
    const StatusBarSchemeColors statusBarBefore = statusBar;
    // Valid schemes are 0 to 2, so these are the nearest numbers on either side.
    for (int32_t scheme : {3, -1}) {
        EXPECT_FALSE(ApplyColorScheme(scheme, toolBar, colors));
        EXPECT_FALSE(ApplyColorScheme(scheme, statusBar, colors));
    }
    EXPECT_EQ(toolBar.ButtonBackColor, toolBarBefore.ButtonBackColor);
    EXPECT_EQ(toolBar.WindowBackColor, toolBarBefore.WindowBackColor);
    EXPECT_EQ(statusBar.BoxColor, statusBarBefore.BoxColor);
}

// Rosy is Blue steel with red and blue exchanged, Minty green with green and
// blue exchanged: a check on the typed-in table.
TEST_F(ColorSchemeTest, SchemesAreChannelSwapsOfBlueSteel) {
    for (int colour = 1; colour <= ColorsPerScheme; ++colour) {
        const int32_t steel = ColorSchemeColor(0, colour, colors);
        const int32_t red = colors.RGBred(steel), green = colors.RGBgreen(steel), blue = colors.RGBblue(steel);
        // In these sums the factor 1 is the red place, 256 green and 65536 blue. A steel colour
        // #F0F0FF would thus give #FFF0F0 here and #F0FFF0 in the next check.
        EXPECT_EQ(ColorSchemeColor(1, colour, colors), blue + 256 * green + 65536 * red) << colour;
        EXPECT_EQ(ColorSchemeColor(2, colour, colors), red + 256 * blue + 65536 * green) << colour;
    }
}

// The direct lookup throws where ApplyColorScheme returns false. Schemes count from 0 but colours
// from 1, so colour 0 is already outside, as is 7 at the other end.
TEST_F(ColorSchemeTest, ColoursOutsideTheTableAreSubscriptErrors) {
    EXPECT_THROW(ColorSchemeColor(3, 1, colors), RunTimeError);
    EXPECT_THROW(ColorSchemeColor(0, 0, colors), RunTimeError);
    EXPECT_THROW(ColorSchemeColor(0, 7, colors), RunTimeError);
}

} // namespace
