/*
 * Checks that a bag finds properties whatever the case of their names, and that reading one hands
 * a control either the stored value or the default.
 */
#include "platform/gui/PropertyBag.h"

#include <gtest/gtest.h>

using namespace platform::gui;

TEST(PropertyBag, NamesCompareWithoutCaseAndKeepTheirFirstOrder) {
    PropertyBag bag{{"Value", 5}, {"Caption", "Size"}};
    // The write replaces the 5, keeping the first spelling and place in the list.
    bag.WriteProperty("VALUE", 7);
    EXPECT_EQ(bag.ReadProperty("value").toInt(), 7);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"Value", "Caption"}));
    EXPECT_EQ(bag.ReadProperty("Max", "0").toString(), "0");
    EXPECT_FALSE(bag.contains("Max"));
}

TEST(PropertyBag, ReadingSkipsAValueTheControlRefuses) {
    const PropertyBag bag{{"Appearance", "x"}, {"BorderStyle", 2.5}, {"BackColor", "12.5"}};
    std::vector<int> read;
    for (const char* name : {"Appearance", "BorderStyle", "BackColor", "KeyPreview"})
        readProperty(bag, name, 1, [&](const QVariant& v) { read.push_back(propertyWholeNumber(v, 0, 100)); });
    // "x" is no number and is skipped; 2.5 and 12.5 go to the even neighbour.
    EXPECT_EQ(read, (std::vector<int>{2, 12, 1}));
    // Outside readProperty the refusal reaches the caller as an exception.
    EXPECT_THROW(propertyWholeNumber(101, 0, 100), RunTimeError);
}
