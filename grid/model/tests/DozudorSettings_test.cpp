/*
 * Tests a colour setting that can be read and written as a number, as single red, green and blue
 * bytes, as hex text and as a colour name. The number holds red in its low byte while the hex text
 * begins with red, so the two show their bytes in opposite order. The last test also passes the
 * settings through a property bag into a second object.
 */
#include "grid/model/DozudorSettings.h"

#include <gtest/gtest.h>

using platform::gui::PropertyBag;

namespace {

TEST(DozudorSettingsTest, StartsWhiteWithItsDefaults) {
    const DozudorSettings settings;
    EXPECT_EQ(settings.Color(), 0xFFFFFF);
    EXPECT_EQ(settings.Caption(), "Select color");
    EXPECT_EQ(settings.PaletteExtension(), "Zbpal");
    EXPECT_FALSE(settings.CancelError());
    EXPECT_EQ(settings.HEXcolor(), "#FFFFFF");
    EXPECT_EQ(settings.ColorName(), "white");
}

TEST(DozudorSettingsTest, EachChannelSetsItsByteAndKeepsTheOthers) {
    struct Case {
        int32_t from;
        void (DozudorSettings::*set)(uint8_t);
        uint8_t value;
        int32_t to;
    };
    // Only one byte may differ in each result: 0x123456 with red 0xAB becomes 0x1234AB, with green
    // 0x34 and blue 0x12 untouched.
    const Case cases[] = {
        {0xFF0000, &DozudorSettings::setRGBblue, 128, 0x800000},
        {0xFFFFFF, &DozudorSettings::setRGBgreen, 0, 0xFF00FF},
        {0xFFFFFF, &DozudorSettings::setRGBred, 0, 0xFFFF00},
        {0x123456, &DozudorSettings::setRGBred, 0xAB, 0x1234AB},
    };
    for (const Case& c : cases) {
        DozudorSettings settings;
        settings.setColor(c.from);
        (settings.*c.set)(c.value);
        EXPECT_EQ(settings.Color(), c.to);
    }
    DozudorSettings settings;
    settings.setColor(0x563412);
    EXPECT_EQ(settings.RGBred(), 0x12);
    EXPECT_EQ(settings.RGBgreen(), 0x34);
    EXPECT_EQ(settings.RGBblue(), 0x56);
}

TEST(DozudorSettingsTest, TextFormsOfTheColour) {
    DozudorSettings settings;
    settings.setColorName("lime");
    EXPECT_EQ(settings.Color(), 0x00FF00);
    // An unknown name gives 0, which is black, and does not leave the lime set before.
    settings.setColorName("no such colour");
    EXPECT_EQ(settings.Color(), 0);
    settings.setHEXcolor("#0000ff");
    EXPECT_EQ(settings.Color(), 0xFF0000);
    EXPECT_EQ(settings.HEXcolor(), "#0000FF");
    // A colour without a name gives empty text here, where PaletteCaption falls back to the hex
    // text.
    settings.setColor(0x563412);
    EXPECT_EQ(settings.ColorName(), "");
}

TEST(DozudorSettingsTest, APaletteCaptionIsTheTrimmedNameElseTheColoursName) {
    EXPECT_EQ(DozudorSettings::PaletteCaption(0x0000FF, ""), "red");
    EXPECT_EQ(DozudorSettings::PaletteCaption(0x563412, "   "), "#123456");
    EXPECT_EQ(DozudorSettings::PaletteCaption(0x0000FF, "  Mine "), "Mine");
}

TEST(DozudorSettingsTest, StoredPropertiesReadWithDefaultsAndSkipWhatCannotBeRead) {
    DozudorSettings settings;
    settings.ReadProperties(PropertyBag{
        {"Color", 16777215}, {"Caption", "Palette Wondra!"}, {"PaletteExtension", "Zbpal"}, {"CancelError", false}});
    EXPECT_EQ(settings.Caption(), "Palette Wondra!");

    // 5 is not the default, so the checks can tell a kept value from a reset one: an unreadable
    // Color leaves 5, while the missing Caption returns to its default.
    settings.setColor(5);
    settings.ReadProperties(PropertyBag{{"Color", "not a number"}, {"CancelError", true}});
    EXPECT_EQ(settings.Color(), 5);
    EXPECT_EQ(settings.Caption(), "Select color");
    EXPECT_TRUE(settings.CancelError());

    PropertyBag bag;
    settings.WriteProperties(bag);
    DozudorSettings copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Color(), 5);
    EXPECT_TRUE(copy.CancelError());
    EXPECT_EQ(bag.names().size(), 4u);
}

} // namespace
